#pragma once
// User defaults: a dictionary of property-list values kept in one property-list file.
//
// Contract:
// - set() and remove() change the values and write the file at once (atomically: temporary
//   file, rename), so nothing set is lost when the process ends. The write is not synced to
//   the disk: a sync costs a millisecond or more, and the launch and every at-once answer
//   set values; after a power loss the file holds an earlier state or reads as damaged (below).
//   Setting the value a key holds already writes nothing (unless an earlier write failed).
//   synchronize() writes again when an earlier write failed and tells whether the file now
//   holds every value.
// - Only property-list values are kept (boolean, integer, floating, text, data, date, and
//   arrays and dictionaries of them); set() refuses any other value with a log line. Setting
//   an absent value removes the key.
// - A missing file reads as empty. A damaged file reads as empty with one log line and is left
//   in place until the next write replaces it.
// Thread-safety: every member is safe to call from any thread.

#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

class UserDefaults {
 public:
  // The app's defaults on the current device: <preferences>/<bundle id or "app">.plist. One
  // object per file, living for the process.
  static UserDefaults& standard();

  // The defaults kept in the file at `path` (tests open a second one to see a restart).
  explicit UserDefaults(std::string path);

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::string& path() const { return path_; }
  // The value under `key`; absent when missing.
  Value object(std::string_view key) const;
  void set(std::string key, Value value);
  void remove(std::string_view key);
  bool synchronize();

 private:
  bool writeLocked();  // requires mutex_

  const std::string path_;
  mutable std::mutex mutex_;
  Dictionary values_;  // guarded by mutex_
  bool dirty_ = false; // guarded by mutex_: values_ differ from the file
};

}  // namespace platform
