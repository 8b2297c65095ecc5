#include "platform/storage/Bundle.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string executableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

// Main bundles are kept for the process so that references from main() stay valid after a
// test points main() elsewhere.
struct MainBundles {
  Mutex mutex;
  std::vector<std::unique_ptr<Bundle>> all GUARDED_BY(mutex);
  Bundle* current GUARDED_BY(mutex) = nullptr;
};

MainBundles& mainBundles() {
  static NoDestructor<MainBundles> instance;
  return *instance;
}

bool leavesBundle(const fs::path& relative) {
  if (relative.is_absolute()) return true;
  for (const fs::path& part : relative) {
    if (part == "..") return true;
  }
  return false;
}

}  // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)) {
  const std::string infoPath = path_ + "/Info.plist";
  std::error_code ec;
  if (!fs::exists(infoPath, ec)) return;
  std::string error;
  Value info = plist::readFile(infoPath, &error);
  if (const Dictionary* dictionary = info.dictionary()) {
    info_ = *dictionary;
  } else {
    systemLog("Bundle: cannot read " + infoPath + " (" +
              (error.empty() ? std::string("not a dictionary") : error) + ")");
  }
}

Bundle& Bundle::main() {
  MainBundles& m = mainBundles();
  MutexLock lock(m.mutex);
  if (m.current == nullptr) {
    m.all.push_back(std::unique_ptr<Bundle>(new Bundle(executableFolder())));
    m.current = m.all.back().get();
  }
  return *m.current;
}

void Bundle::setMainPathForTesting(std::string path) {
  auto bundle = std::unique_ptr<Bundle>(new Bundle(std::move(path)));
  MainBundles& m = mainBundles();
  MutexLock lock(m.mutex);
  m.all.push_back(std::move(bundle));
  m.current = m.all.back().get();
}

std::optional<Bundle> Bundle::atPath(std::string path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return std::nullopt;
  return Bundle(std::move(path));
}

std::optional<std::string> Bundle::pathForResource(std::string_view name,
                                                   std::string_view type) const {
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  if (file.empty() || leavesBundle(fs::path(file))) return std::nullopt;
  std::string full = path_ + "/" + file;
  std::error_code ec;
  if (!fs::exists(full, ec)) return std::nullopt;
  return full;
}

Value Bundle::infoValue(std::string_view key) const { return info_.get(key); }

std::string Bundle::bundleIdentifier() const {
  return info_.get("CFBundleIdentifier").textOr("");
}

std::string Bundle::description() const { return "NSBundle <" + path_ + "> (loaded)"; }

}  // namespace platform
