#include "platform/storage/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "platform/task/Queues.h"

namespace platform {
namespace {

bool isPropertyListValue(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kBoolean:
    case Value::Kind::kInteger:
    case Value::Kind::kFloating:
    case Value::Kind::kText:
    case Value::Kind::kData:
    case Value::Kind::kDate:
      return true;
    case Value::Kind::kArray:
      for (const Value& element : *value.array()) {
        if (!isPropertyListValue(element)) return false;
      }
      return true;
    case Value::Kind::kDictionary:
      for (const auto& [key, element] : *value.dictionary()) {
        if (!isPropertyListValue(element)) return false;
      }
      return true;
    default:
      return false;
  }
}

// A bundle identifier names a file in the preferences folder; one that could name a path
// elsewhere falls back to "app".
std::string fileNameFor(const std::string& bundleIdentifier) {
  if (bundleIdentifier.empty() || bundleIdentifier == "." || bundleIdentifier == ".." ||
      bundleIdentifier.find('/') != std::string::npos ||
      bundleIdentifier.find('\0') != std::string::npos) {
    return "app.plist";
  }
  return bundleIdentifier + ".plist";
}

// Every standard defaults object, by path; they live for the process.
struct StandardRegistry {
  Mutex mutex;
  std::map<std::string, std::unique_ptr<UserDefaults>> byPath GUARDED_BY(mutex);
  // The last answer, for the device and main bundle it was for (devices and bundles are never
  // freed, so an address names one for good): at-once calls ask several times per call.
  const Device* lastDevice GUARDED_BY(mutex) = nullptr;
  const Bundle* lastBundle GUARDED_BY(mutex) = nullptr;
  UserDefaults* last GUARDED_BY(mutex) = nullptr;
};

StandardRegistry& standardRegistry() {
  static auto* const registry = new StandardRegistry();
  return *registry;
}

}  // namespace

struct UserDefaults::Store : std::enable_shared_from_this<Store> {
  explicit Store(std::string filePath) : path(std::move(filePath)) {}

  // Records a change and makes sure a write follows.
  void changedLocked() REQUIRES(mutex) {
    ++generation;
    if (writeScheduled) return;
    writeScheduled = true;
    globalQueue().asyncAfter(kWriteBehindSeconds, [self = shared_from_this()] { self->write(); });
  }

  // Writes the values when the file lacks some; true when the file then holds them.
  bool write() {
    MutexLock writing(writeMutex);
    Value snapshot;
    uint64_t snapshotGeneration = 0;
    {
      MutexLock lock(mutex);
      writeScheduled = false;
      if (generation == writtenGeneration) return true;
      snapshot = Value(values);
      snapshotGeneration = generation;
    }
    // Only the last folder: a write behind must not make again a device folder that is gone.
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!plist::writeFile(path, snapshot, plist::Format::kBinary, &error, 0600,
                         plist::Durability::kAtomic)) {
      systemLog("UserDefaults: cannot write " + path + " (" + error + ")");
      return false;
    }
    MutexLock lock(mutex);
    writtenGeneration = snapshotGeneration;
    return true;
  }

  const std::string path;
  Mutex writeMutex;  // one write at a time, so that an older snapshot never lands last
  mutable Mutex mutex;
  Dictionary values GUARDED_BY(mutex);
  uint64_t generation GUARDED_BY(mutex) = 0;         // counts the changes
  uint64_t writtenGeneration GUARDED_BY(mutex) = 0;  // the changes the file holds
  bool writeScheduled GUARDED_BY(mutex) = false;
};

UserDefaults& UserDefaults::standard() {
  const Device& device = Device::current();
  const Bundle& bundle = Bundle::main();
  StandardRegistry& registry = standardRegistry();
  {
    MutexLock lock(registry.mutex);
    if (registry.last != nullptr && registry.lastDevice == &device && registry.lastBundle == &bundle) {
      return *registry.last;
    }
  }
  const std::string path = device.preferencesPath() + "/" + fileNameFor(bundle.bundleIdentifier());
  static std::once_flag hooked;
  std::call_once(hooked, [] {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kApplicationDidEnterBackground, [](const Notification&) { synchronizeStandard(); });
    center.addObserver(kApplicationWillTerminate, [](const Notification&) { synchronizeStandard(); });
    std::atexit(synchronizeStandard);
  });
  MutexLock lock(registry.mutex);
  std::unique_ptr<UserDefaults>& slot = registry.byPath[path];
  if (!slot) slot = std::make_unique<UserDefaults>(path);
  registry.lastDevice = &device;
  registry.lastBundle = &bundle;
  registry.last = slot.get();
  return *slot;
}

void UserDefaults::synchronizeStandard() {
  StandardRegistry& registry = standardRegistry();
  MutexLock lock(registry.mutex);
  for (auto& [path, defaults] : registry.byPath) defaults->synchronize();
}

UserDefaults::UserDefaults(std::string path) : store_(std::make_shared<Store>(std::move(path))) {
  const std::string& file = store_->path;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string error;
  Value read = plist::readFile(file, &error);
  if (const Dictionary* dictionary = read.dictionary()) {
    store_->values = *dictionary;
  } else {
    systemLog("UserDefaults: cannot read " + file + " (" +
              (error.empty() ? std::string("not a dictionary") : error) +
              "); starting empty");
  }
}

UserDefaults::~UserDefaults() { store_->write(); }

const std::string& UserDefaults::path() const { return store_->path; }

Value UserDefaults::object(std::string_view key) const {
  MutexLock lock(store_->mutex);
  return store_->values.get(key);
}

void UserDefaults::set(std::string key, Value value) {
  if (value.isAbsent()) {
    remove(key);
    return;
  }
  if (!isPropertyListValue(value)) {
    systemLog("UserDefaults: refusing a value that is no property list for key " + key);
    return;
  }
  MutexLock lock(store_->mutex);
  // The launch sets "argc" to the count of the run before, as a rule: the file holds it already.
  if (const Value* current = store_->values.find(key); current != nullptr && *current == value) return;
  store_->values.set(std::move(key), std::move(value));
  store_->changedLocked();
}

void UserDefaults::remove(std::string_view key) {
  MutexLock lock(store_->mutex);
  if (!store_->values.erase(key)) return;
  store_->changedLocked();
}

bool UserDefaults::synchronize() { return store_->write(); }

}  // namespace platform
