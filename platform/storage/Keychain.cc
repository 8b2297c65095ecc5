/*
 * Holds service/account/data dictionaries in memory and mirrors them in a binary property list.
 * The file is loaded once, at construction, and lookups are then answered from memory alone. A
 * change is made on a copy of the list, written out, and swapped in only after the write succeeds,
 * so memory does not run ahead of the file.
 */
#include "platform/storage/Keychain.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

constexpr unsigned kFileMode = 0600;

// find() dereferences the data pointer unchecked, so an entry with a missing or differently typed
// field has to be caught here, at load.
bool isItem(const Value& value) {
  const Dictionary* item = value.dictionary();
  return item != nullptr && item->get("service").isText() && item->get("account").isText() &&
         item->get("data").isData();
}

}  // namespace

Keychain& Keychain::shared() {
  static Mutex mutex;
  static NoDestructor<std::map<std::string, std::unique_ptr<Keychain>>> byPath;
  const std::string path = Device::current().keychainPath();
  MutexLock lock(mutex);
  // The lock stays held through construction, so two first callers for one path cannot create two
  // objects with diverging lists.
  std::unique_ptr<Keychain>& slot = (*byPath)[path];
  if (!slot) slot = std::make_unique<Keychain>(path);
  return *slot;
}

Keychain::Keychain(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  // No file yet is the normal first run, so it leaves the list empty without a log line.
  if (!std::filesystem::exists(path_, ec)) return;
  std::string error;
  Value read = plist::readFile(path_, &error);
  const Array* items = read.array();
  bool wellFormed = items != nullptr;
  if (wellFormed) {
    // One malformed entry rejects the whole list: with a bad second item out of three, none is
    // loaded.
    for (const Value& item : *items) wellFormed = wellFormed && isItem(item);
  }
  if (wellFormed) {
    items_ = *items;
  } else {
    systemLog("Keychain: cannot read " + path_ + " (" +
              (error.empty() ? std::string("not a list of items") : error) +
              "); treating it as empty");
  }
}

Keychain::Status Keychain::add(const std::string& service, const std::string& account,
                               const Data& data) {
  MutexLock lock(mutex_);
  if (indexOf(service, account) >= 0) return Status::kDuplicate;
  // Working on a copy leaves items_ as it was when the write fails.
  Array items = items_;
  items.push_back(Dictionary{{"service", service}, {"account", account}, {"data", data}});
  if (!write(items)) return Status::kFailed;
  items_ = std::move(items);
  return Status::kOk;
}

std::optional<Data> Keychain::find(const std::string& service, const std::string& account) {
  MutexLock lock(mutex_);
  long index = indexOf(service, account);
  if (index < 0) return std::nullopt;
  return *items_[index]["data"].data();
}

Keychain::Status Keychain::remove(const std::string& service, const std::string& account) {
  MutexLock lock(mutex_);
  long index = indexOf(service, account);
  if (index < 0) return Status::kNotFound;
  Array items = items_;
  items.erase(items.begin() + index);
  if (!write(items)) return Status::kFailed;
  items_ = std::move(items);
  return Status::kOk;
}

long Keychain::indexOf(const std::string& service, const std::string& account) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const Value& item = items_[i];
    if (item["service"].textOr() == service && item["account"].textOr() == account) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

bool Keychain::write(const Array& items) {
  std::error_code ec;
  // The result is not examined here; a folder that could not be made shows up as a failed
  // writeFile().
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::string error;
  if (!plist::writeFile(path_, Value(items), plist::Format::kBinary, &error, kFileMode)) {
    systemLog("Keychain: cannot write " + path_ + " (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace platform
