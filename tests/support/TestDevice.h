#pragma once
// A fresh simulated device and app bundle for one test.
//
// Making a TestDevice creates a temporary folder holding
//   <root>/device        a new device folder, opened as platform::Device::current()
//   <root>/Sarvendel.app an app bundle, set as platform::Bundle::main(), whose Info.plist has
//                        CFBundleIdentifier "com.sarvendel.test", CFBundleShortVersionString
//                        "1.0.0", CFBundleVersion "1" and CFBundleDisplayName "Sarvendel"
// and destroying it removes the folder. The current device and main bundle keep pointing at the
// removed folders until the next TestDevice; one TestDevice at a time.
//
//   TEST_F(TestDeviceFixture, Something) {
//     testDevice.writeSdkConfiguration(platform::Dictionary{{"app_id", "1"}});
//     ...
//   }
//
// Not thread-safe: make, use and destroy it on the test thread.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/device/Device.h"

class TestDevice {
 public:
  TestDevice();
  ~TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  // A new empty folder under the system's temporary folder; the caller removes it.
  static std::string makeTemporaryFolder();

  platform::Device& device() const { return *device_; }
  const std::string& deviceFolder() const { return deviceFolder_; }
  const std::string& bundlePath() const { return bundlePath_; }

  // Writes `contents` to <bundle>/<relativePath>, making its folders; returns the full path.
  std::string writeBundleFile(const std::string& relativePath, std::string_view contents) const;
  // Writes `value` there as an XML property list; returns the full path. Writing "Info.plist"
  // makes the main bundle read it afresh.
  std::string writeBundlePlist(const std::string& relativePath, const platform::Value& value) const;
  // Writes `configuration` as the SDK's configuration file of the bundle
  // (ZQResource.bundle/config/ZQPublicSDKConfig.plist); returns the full path.
  std::string writeSdkConfiguration(const platform::Dictionary& configuration) const;

 private:
  std::string root_;
  std::string deviceFolder_;
  std::string bundlePath_;
  platform::Device* device_ = nullptr;
};

// A fixture giving every test its own TestDevice.
class TestDeviceFixture : public ::testing::Test {
 protected:
  TestDevice testDevice;
};
