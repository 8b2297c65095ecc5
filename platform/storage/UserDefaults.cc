#include "platform/storage/UserDefaults.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"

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

}  // namespace

UserDefaults& UserDefaults::standard() {
  static std::mutex mutex;
  static NoDestructor<std::map<std::string, std::unique_ptr<UserDefaults>>> byPath;
  const std::string path = Device::current().preferencesPath() + "/" +
                           fileNameFor(Bundle::main().bundleIdentifier());
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<UserDefaults>& slot = (*byPath)[path];
  if (!slot) slot = std::make_unique<UserDefaults>(path);
  return *slot;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string error;
  Value read = plist::readFile(path_, &error);
  if (const Dictionary* dictionary = read.dictionary()) {
    values_ = *dictionary;
  } else {
    systemLog("UserDefaults: cannot read " + path_ + " (" +
              (error.empty() ? std::string("not a dictionary") : error) +
              "); starting empty");
  }
}

Value UserDefaults::object(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.get(key);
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
  std::lock_guard<std::mutex> lock(mutex_);
  // The launch sets "argc" to the count of the run before, as a rule: the file holds it already.
  if (const Value* current = values_.find(key); !dirty_ && current != nullptr && *current == value) {
    return;
  }
  values_.set(std::move(key), std::move(value));
  dirty_ = true;
  writeLocked();
}

void UserDefaults::remove(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!values_.erase(key)) return;
  dirty_ = true;
  writeLocked();
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !dirty_ || writeLocked();
}

bool UserDefaults::writeLocked() {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::string error;
  if (!plist::writeFile(path_, Value(values_), plist::Format::kBinary, &error, 0600,
                       plist::Durability::kAtomic)) {
    systemLog("UserDefaults: cannot write " + path_ + " (" + error + ")");
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace platform
