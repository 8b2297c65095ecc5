#pragma once
// The SDK's inputs from the application bundle and its persistent key-value cache.
//
// Contract:
// - getConfigInfo(): the configuration dictionary of "ZQResource.bundle/config/
//   ZQPublicSDKConfig.plist", else of "ZQPublicSDKConfig.plist" at the top of the main bundle;
//   absent when neither holds a readable dictionary. A dictionary once found is remembered for
//   the main bundle it came from (the process's one bundle; tests switch bundles) and no file is
//   read again; absent is not remembered, so the next call looks again. A file there that holds
//   no readable dictionary gives one system-log line. The configuration's log line leaves out
//   every secret-bearing entry (configWithoutSecrets()).
// - The cache is the key-value store "ZQCache" of the current device, opened on first use and
//   held (per device folder: tests switch devices). Objects of every kind, records included,
//   come back equal after a restart. Its journal is folded into the database file when the app
//   enters the background and when it terminates. A damaged store reads as absent (the store logs it); the
//   typed reads give NO or 0 for absent and for objects that are no number or text.
// Thread-safety: every operation is callable from any thread; the configuration and the store
// handle are each made once however many threads ask at the same time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/storage/KeyValueStore.h"

class ZQCache {
 public:
  ZQCache() = delete;

  static platform::Value getConfigInfo();
  // The configuration less its secret-bearing entries (signing secrets, service keys and
  // tokens), as it may be logged or reported; empty for anything but a dictionary.
  static platform::Dictionary configWithoutSecrets(const platform::Value& config);

  static std::shared_ptr<platform::KeyValueStore> getYY();
  // Stores `object` under `key`, replacing any value; an absent object removes the key. True
  // once the value is committed.
  static bool saveData(const platform::Value& object, const std::string& key);
  static platform::Value dataForKey(const std::string& key);
  static bool boolForKey(const std::string& key);
  // Clamped to the 32-bit range.
  static int32_t intForKey(const std::string& key);
  static int64_t longForKey(const std::string& key);
  static double doubleForKey(const std::string& key);
  static void removeWithKey(const std::string& key);
  static void removeAllData();

  // Stores the login token, then makes sure the HTTP client is ready to send it.
  static void saveToken(const std::string& token);
  // The login token; absent before the first account login.
  static platform::Value getToken();
};
