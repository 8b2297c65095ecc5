#include "tests/support/TestDevice.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/codec/PropertyList.h"
#include "platform/storage/Bundle.h"
#include "platform/storage/UserDefaults.h"

namespace fs = std::filesystem;

std::string TestDevice::makeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "sarvendel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("TestDevice: cannot make a temporary folder");
  }
  return pattern;
}

TestDevice::TestDevice()
    : root_(makeTemporaryFolder()),
      deviceFolder_(root_ + "/device"),
      bundlePath_(root_ + "/Sarvendel.app") {
  fs::create_directories(bundlePath_);
  writeBundlePlist("Info.plist", platform::Dictionary{
                                     {"CFBundleIdentifier", "com.sarvendel.test"},
                                     {"CFBundleShortVersionString", "1.0.0"},
                                     {"CFBundleVersion", "1"},
                                     {"CFBundleDisplayName", "Sarvendel"},
                                 });
  device_ = &platform::Device::open(deviceFolder_);
}

TestDevice::~TestDevice() {
  // Written now, not behind into a folder that is gone.
  platform::UserDefaults::standard().synchronize();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TestDevice::writeBundleFile(const std::string& relativePath,
                                        std::string_view contents) const {
  const fs::path path = fs::path(bundlePath_) / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) throw std::runtime_error("TestDevice: cannot write " + path.string());
  if (relativePath == "Info.plist") platform::Bundle::setMainPathForTesting(bundlePath_);
  return path.string();
}

std::string TestDevice::writeBundlePlist(const std::string& relativePath,
                                         const platform::Value& value) const {
  std::string error;
  std::optional<platform::Data> bytes =
      platform::plist::write(value, platform::plist::Format::kXml, &error);
  if (!bytes) throw std::runtime_error("TestDevice: cannot encode " + relativePath + ": " + error);
  return writeBundleFile(relativePath,
                         std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                          bytes->size()));
}

std::string TestDevice::writeSdkConfiguration(const platform::Dictionary& configuration) const {
  return writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
}
