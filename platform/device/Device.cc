/*
 * Keeps one Device per folder in a process-wide registry and answers settings from memory, falling
 * back to built-in defaults. open() finds or makes the Device, has load() read its settings file
 * and marks it current; current() goes through open() when nothing is open yet. The registry's
 * lock is held throughout open(), while the Device's own lock guards just its settings and is
 * taken second when both are needed.
 */
#include "platform/device/Device.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What a fresh device reports. Keys added here reach every existing device folder too, since a
// key missing from device.plist reads as its default. Never freed: threads still running while
// the process exits read it.
const Dictionary& defaultSettings() {
  static const NoDestructor<Dictionary> defaults(Dictionary{
      {"systemVersion", "16.4"},
      {"model", "iPhone14,5"},
      {"machine", "iPhone14,5"},
      {"preferredLanguages", Array{"en-US"}},
      {"screenWidth", 390},
      {"screenHeight", 844},
      {"screenScale", 3},
      {"physicalMemory", 6442450944LL},
      {"processorCount", 6},
      {"network", "wifi"},
  });
  return *defaults;
}

std::string defaultFolder() {
  // An empty variable counts as unset. With HOME unset or empty too, the path starts with "./" and
  // so depends on the working directory.
  if (const char* env = std::getenv("SARVENDEL_DEVICE"); env != nullptr && *env != '\0') {
    return env;
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.sarvendel/device";
}

// Devices by folder, never freed, so that references handed out stay valid.
struct Registry {
  Mutex mutex;
  std::map<std::string, std::unique_ptr<Device>> devices GUARDED_BY(mutex);
  Device* current GUARDED_BY(mutex) = nullptr;
};

Registry& registry() {
  static NoDestructor<Registry> instance;
  return *instance;
}

}  // namespace

Device::Device(std::string folder) : folder_(std::move(folder)) {}

Device& Device::current() {
  Registry& r = registry();
  {
    // This lock must be released before open() is called, since open() takes the same mutex.
    MutexLock lock(r.mutex);
    if (r.current != nullptr) return *r.current;
  }
  return open(defaultFolder());
}

Device& Device::open(const std::string& folder) {
  Registry& r = registry();
  MutexLock lock(r.mutex);
  // The key is the folder text as given, so "/tmp/d" and "/tmp/d/" are two Devices.
  std::unique_ptr<Device>& slot = r.devices[folder];
  if (!slot) slot.reset(new Device(folder));
  slot->load();
  r.current = slot.get();
  return *slot;
}

std::string Device::documentsPath() const { return folder_ + "/Documents"; }
std::string Device::preferencesPath() const { return folder_ + "/Library/Preferences"; }
std::string Device::cachesPath() const { return folder_ + "/Library/Caches"; }
std::string Device::keychainPath() const { return folder_ + "/Keychain/keychain.plist"; }
std::string Device::settingsPath() const { return folder_ + "/device.plist"; }

Value Device::setting(std::string_view key) const {
  MutexLock lock(mutex_);
  if (const Value* value = settings_.find(key)) return *value;
  // settings_ holds no defaults, so a key missing from the file, an unreadable file and a newly
  // written one all end here.
  return defaultSettings().get(key);
}

void Device::setSettingForTesting(std::string key, Value value) {
  MutexLock lock(mutex_);
  settings_.set(std::move(key), std::move(value));
}

void Device::load() {
  std::error_code ec;
  // Must be worked out before the directories below are made, since they leave the folder
  // non-empty. It decides whether a missing settings file is worth a log line.
  const bool fresh = !fs::exists(folder_, ec) || fs::is_empty(folder_, ec);
  for (const std::string& dir : {documentsPath(), preferencesPath(), cachesPath(),
                                 folder_ + "/Keychain"}) {
    fs::create_directories(dir, ec);
    if (ec) {
      systemLog("Device: cannot create " + dir + ": " + ec.message());
      break;
    }
  }

  Dictionary settings;
  const std::string path = settingsPath();
  if (!fs::exists(path, ec)) {
    std::string error;
    // The local settings stay empty whether or not this write succeeds, because setting() supplies
    // the same defaults.
    if (!plist::writeFile(path, Value(defaultSettings()), plist::Format::kXml, &error)) {
      systemLog("Device: cannot write " + path + " (" + error + "); using default settings");
    } else if (!fresh) {
      systemLog("Device: " + path + " was missing; wrote the default settings");
    }
  } else {
    std::string error;
    Value read = plist::readFile(path, &error);
    if (const Dictionary* dictionary = read.dictionary()) {
      settings = *dictionary;
    } else {
      systemLog("Device: cannot read " + path + " (" +
                (error.empty() ? std::string("not a dictionary") : error) +
                "); using default settings");
    }
  }

  // The file work is done before this lock is taken, so setting() goes on answering with the old
  // values meanwhile. The whole dictionary is replaced, which also drops changes made by
  // setSettingForTesting().
  MutexLock lock(mutex_);
  settings_ = std::move(settings);
}

}  // namespace platform
