#pragma once
// The simulated device: a folder holding what a phone keeps for one app across launches.
//
//   <folder>/Documents/              the app's documents
//   <folder>/Library/Preferences/    user defaults
//   <folder>/Library/Caches/         key-value caches
//   <folder>/Keychain/keychain.plist keychain items (outside the app bundle: survive a reinstall)
//   <folder>/device.plist            the device's settings (system version, model, languages ...)
//
// Contract:
// - open() makes the skeleton and reads device.plist. A folder without device.plist gets one
//   written with the default settings. A key missing from device.plist reads as its default.
//   An unreadable device.plist (or one that cannot be written) gives the defaults and one log
//   line; the device still works, and a damaged file is left as it is for a person to mend.
// - A Device lives for the process: references from current() and open() stay valid. Opening
//   a folder again re-reads its device.plist into the same object (a restart of the device).
// Thread-safety: every member is safe to call from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace platform {

class Device {
 public:
  // The device open()ed last; before any open(): $SARVENDEL_DEVICE, else $HOME/.sarvendel/device.
  static Device& current();
  // Opens `folder` (created when missing) and makes it the current device.
  static Device& open(const std::string& folder);

  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::string& folder() const { return folder_; }
  std::string documentsPath() const;    // <folder>/Documents
  std::string preferencesPath() const;  // <folder>/Library/Preferences
  std::string cachesPath() const;       // <folder>/Library/Caches
  std::string keychainPath() const;     // <folder>/Keychain/keychain.plist
  std::string settingsPath() const;     // <folder>/device.plist

  // The setting under `key`, its default when device.plist lacks it, absent for unknown keys.
  Value setting(std::string_view key) const;
  // Scripting surface: changes a setting in memory only (device.plist is not rewritten).
  // An absent value removes the key, so that the default applies again.
  void setSettingForTesting(std::string key, Value value);

 private:
  explicit Device(std::string folder);
  void load();

  const std::string folder_;
  mutable Mutex mutex_;
  Dictionary settings_ GUARDED_BY(mutex_);  // as read from device.plist, defaults not merged
};

}  // namespace platform
