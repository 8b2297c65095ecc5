#pragma once
// User defaults: a dictionary of property-list values kept in memory and written behind to one
// property-list file.
//
// Contract:
// - set() and remove() change the values in memory and return; object() reads them there.
//   The file is written behind: the first change that the file does not hold yet schedules
//   one write, on a global queue, kWriteBehindSeconds later (Clock::current()), which writes
//   every change made until then. The file is also written at once by synchronize() and, for
//   the standard defaults, when the application enters the background, before it terminates
//   and at a normal process exit. A killed process loses the changes of its last second.
//   Writes are atomic (temporary file, rename) and not synced to the disk: after a power loss
//   the file holds an earlier state or reads as damaged (below).
//   Setting the value a key holds already changes nothing and so writes nothing.
// - synchronize() writes what the file lacks (also after a failed write) and tells whether the
//   file now holds every value. Destroying the object writes what the file lacks.
// - Only property-list values are kept (boolean, integer, floating, text, data, date, and
//   arrays and dictionaries of them); set() refuses any other value with a log line. Setting
//   an absent value removes the key.
// - A missing file reads as empty. A damaged file reads as empty with one log line and is left
//   in place until the next write replaces it.
// Thread-safety: every member is safe to call from any thread. A write builds the file from a
// copy of the values, so sets and reads do not wait for the disk.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

class UserDefaults {
 public:
  static constexpr double kWriteBehindSeconds = 1;

  // The app's defaults on the current device: <preferences>/<bundle id or "app">.plist. One
  // object per file, living for the process.
  static UserDefaults& standard();

  // The defaults kept in the file at `path` (tests open a second one to see a restart).
  explicit UserDefaults(std::string path);
  ~UserDefaults();

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::string& path() const;
  // The value under `key`; absent when missing.
  Value object(std::string_view key) const;
  void set(std::string key, Value value);
  void remove(std::string_view key);
  bool synchronize();

 private:
  struct Store;

  // Writes every standard defaults' unsaved changes (background, terminate, exit).
  static void synchronizeStandard();

  const std::shared_ptr<Store> store_;
};

}  // namespace platform
