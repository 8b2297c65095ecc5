#pragma once
// The keychain: generic-password items, each found by its service and account, kept in one
// file of mode 0600 in the device folder, outside the app bundle, so items survive a reinstall.
//
// Contract:
// - add() refuses an item whose service and account are taken (kDuplicate); remove() of a
//   missing item is kNotFound. A write that cannot reach the file is kFailed and changes nothing.
// - Every write replaces the file atomically (temporary file, fsync, rename).
// - A damaged file reads as no items, with one log line; the next successful write replaces it.
// - Items are kept as they are given (the file's mode is their protection, there is no key to
//   encrypt them with on this stand-in device).
// Thread-safety: every member is safe to call from any thread.

#include <optional>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace platform {

class Keychain {
 public:
  enum class Status { kOk, kNotFound, kDuplicate, kFailed };

  // The keychain of the current device (Device::keychainPath()). One object per file, living
  // for the process.
  static Keychain& shared();

  // The keychain kept in the file at `path` (tests open a second one to see a restart).
  explicit Keychain(std::string path);

  Keychain(const Keychain&) = delete;
  Keychain& operator=(const Keychain&) = delete;

  const std::string& path() const { return path_; }
  Status add(const std::string& service, const std::string& account, const Data& data);
  std::optional<Data> find(const std::string& service, const std::string& account);
  Status remove(const std::string& service, const std::string& account);

 private:
  // Index of the item in items_, or -1.
  long indexOf(const std::string& service, const std::string& account) const REQUIRES(mutex_);
  bool write(const Array& items) REQUIRES(mutex_);

  const std::string path_;
  Mutex mutex_;
  Array items_ GUARDED_BY(mutex_);  // dictionaries {"service", "account", "data"}
};

}  // namespace platform
