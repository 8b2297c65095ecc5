/*
 * Stores archived objects as keychain items and keeps one generated device identifier among them.
 * saveData(), loadData() and deleteKeyData() take the item's service and account from
 * getKeychainQuery() through itemName(), so they agree on where a key lives. getUUID() builds on
 * loadData() and saveData(), adding a lock around the pair.
 */
#include "sdk/core/ZQKeychain.h"

#include <cstdio>
#include <random>

#include "platform/base/Mutex.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/KeyedArchive.h"
#include "platform/storage/Keychain.h"

namespace {

// Names the stored identifier's item; with another key here, existing devices would no longer find
// theirs and would get a new one.
constexpr char kUUIDKey[] = "zq_iOS_UUID_2020112";

// Query keys and values, named after the system constants they stand for.
constexpr char kSecClass[] = "kSecClass";
constexpr char kSecClassGenericPassword[] = "kSecClassGenericPassword";
constexpr char kSecAttrService[] = "kSecAttrService";
constexpr char kSecAttrAccount[] = "kSecAttrAccount";
constexpr char kSecAttrAccessible[] = "kSecAttrAccessible";
constexpr char kSecAttrAccessibleAfterFirstUnlock[] = "kSecAttrAccessibleAfterFirstUnlock";

// A random (version 4) UUID in its upper-case text form.
std::string newUUID() {
  static platform::Mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  uint8_t bytes[16];
  {
    // The generator's state changes with each draw, so threads must take turns; formatting needs
    // no lock.
    platform::MutexLock lock(mutex);
    for (int i = 0; i < 16; i += 8) {
      const uint64_t word = generator();
      for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
  }
  // The high four bits hold the version and the top two bits of byte 8 the variant. A random E7
  // becomes 47 in byte 6 and A7 in byte 8.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  // 32 hexadecimal digits, 4 hyphens and the terminating null.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

// The service and account that the query of `key` names.
struct ItemName {
  std::string service;
  std::string account;
};

// Changing the service or account in getKeychainQuery() therefore moves reads, writes and
// deletions together, and items saved under the old names are no longer found.
ItemName itemName(const std::string& key) {
  const platform::Dictionary query = ZQKeychain::getKeychainQuery(key);
  return {query[kSecAttrService].textOr(), query[kSecAttrAccount].textOr()};
}

}  // namespace

platform::Dictionary ZQKeychain::getKeychainQuery(const std::string& key) {
  return platform::Dictionary{
      {kSecClass, kSecClassGenericPassword},
      {kSecAttrService, key},
      {kSecAttrAccount, key},
      {kSecAttrAccessible, kSecAttrAccessibleAfterFirstUnlock},
  };
}

void ZQKeychain::saveData(const platform::Value& object, const std::string& key) {
  const ItemName item = itemName(key);
  platform::Keychain& keychain = platform::Keychain::shared();
  // The system keychain refuses a second generic password with the same service and account, so
  // the old item has to go before the new one is added.
  keychain.remove(item.service, item.account);
  keychain.add(item.service, item.account, platform::archive::encode(object));
}

platform::Value ZQKeychain::loadData(const std::string& key) {
  const ItemName item = itemName(key);
  std::optional<platform::Data> data = platform::Keychain::shared().find(item.service, item.account);
  // A missing item is a normal answer and is not logged; only data that fails to decode is.
  if (!data) return {};
  std::string error;
  platform::Value object = platform::archive::decode(*data, &error);
  if (!error.empty()) {
    platform::systemLog("ZQKeychain: cannot unarchive the item " + key + " (" + error + ")");
  }
  return object;
}

void ZQKeychain::deleteKeyData(const std::string& key) {
  const ItemName item = itemName(key);
  platform::Keychain::shared().remove(item.service, item.account);
}

std::string ZQKeychain::getUUID() {
  // Held while looking and writing, so that callers racing on a fresh device all get the one
  // identifier that is kept.
  static platform::Mutex mutex;
  platform::MutexLock lock(mutex);
  const platform::Value stored = loadData(kUUIDKey);
  // An item holding an empty text or another kind of object counts as none and is replaced below.
  if (stored.isText() && !stored.text()->empty()) return *stored.text();
  std::string uuid = newUUID();
  saveData(uuid, kUUIDKey);
  return uuid;
}
