#pragma once
// Objects kept as keychain generic-password items of the current device, and the device
// identifier kept there. The keychain lives in the device folder, outside the app bundle, so
// items (the identifier among them) survive a reinstall of the app.
//
// Contract:
// - An item's service and account are both its key; its data is the keyed archive of the object.
// - Writes are not reported: a refused write shows only as a missing item on the next read.
// - An item whose data is no archive reads as none, with one log line.
// - getUUID() gives the same identifier for the life of its item: an upper-case UUID
//   (8-4-4-4-12 hexadecimal with hyphens).
// Thread-safety: every operation is callable from any thread; getUUID() makes at most one new
// identifier when several threads find none at once.

#include <string>

#include "platform/base/Value.h"

class ZQKeychain {
 public:
  ZQKeychain() = delete;

  // A new query for the item of `key`: generic password, service and account `key`, accessible
  // after the first unlock (not limited to this device).
  static platform::Dictionary getKeychainQuery(const std::string& key);
  // Replaces the item of `key` with one holding `object`.
  static void saveData(const platform::Value& object, const std::string& key);
  // The object of the item of `key`; absent when there is none or it cannot be read.
  static platform::Value loadData(const std::string& key);
  static void deleteKeyData(const std::string& key);
  static std::string getUUID();
};
