/*
 * Exercises the device folder and its settings file: creation, reopening, damage, blocked paths,
 * in-memory overrides and the choice of the default folder. Opening a folder reads its settings
 * file and fills gaps from defaults; a fresh folder gets the file written, while an existing file,
 * even an unreadable one, keeps its bytes. Opening the same folder again returns the same object
 * with its state read anew, which the tests use as a restart. Several cases edit the file behind
 * the device's back, then reopen it while capturing the log.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "tests/support/Files.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file with exactly these bytes; binary mode prevents newline translation. The
// stream closes on return, so the device can read the file right after.
void writeAll(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

// The defaults are spelled out here rather than taken from the device, so changing one there
// requires the same change here. The memory size is 6 * 1024^3 = 6442450944, which exceeds 32 bits
// and therefore has the LL suffix.
const std::vector<std::pair<std::string, Value>>& expectedDefaults() {
  static const std::vector<std::pair<std::string, Value>> defaults{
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
  };
  return defaults;
}

void expectDefaults(const Device& device) {
  for (const auto& [key, value] : expectedDefaults()) {
    EXPECT_EQ(device.setting(key), value) << key;
  }
}

using DeviceTest = TestDeviceFixture;

TEST_F(DeviceTest, FreshFolderGetsSkeletonAndDefaultSettingsFile) {
  Device& device = testDevice.device();
  // Addresses are compared: the current device must be the very object the fixture holds, not an
  // equal one.
  EXPECT_EQ(&Device::current(), &device);
  EXPECT_EQ(device.folder(), testDevice.deviceFolder());
  // For the keychain just the parent folder is expected; whether the keychain file itself exists
  // is not checked.
  for (const std::string& dir :
       {device.documentsPath(), device.preferencesPath(), device.cachesPath(),
        fs::path(device.keychainPath()).parent_path().string()}) {
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
  }
  EXPECT_EQ(device.keychainPath(), device.folder() + "/Keychain/keychain.plist");
  expectDefaults(device);
  EXPECT_TRUE(device.setting("noSuchSetting").isAbsent());

  // Read straight from disk, since the device's own answers could come from built-in defaults
  // without any file having been written.
  Value written = plist::readFile(device.settingsPath());
  ASSERT_TRUE(written.isDictionary());
  for (const auto& [key, value] : expectedDefaults()) {
    EXPECT_EQ(written[key], value) << key;
  }
}

TEST_F(DeviceTest, ExistingSettingsKeepTheirValuesAndMissingKeysGetDefaults) {
  Device& device = testDevice.device();
  // The file holds one key that has a default and one that has none, so overriding, keeping an
  // extra key and filling in the missing ones are tested together.
  ASSERT_TRUE(plist::writeFile(device.settingsPath(),
                               Dictionary{{"systemVersion", "17.2"}, {"carrier", "46001"}},
                               plist::Format::kXml));
  // Taken before reopening, to show that the defaults filled in are not written back.
  const std::string before = fileContents(device.settingsPath());

  ScopedSystemLogCapture log;
  Device& reopened = Device::open(device.folder());

  EXPECT_EQ(&reopened, &device);  // the same object, read afresh
  EXPECT_EQ(device.setting("systemVersion"), Value("17.2"));
  EXPECT_EQ(device.setting("carrier"), Value("46001"));
  EXPECT_EQ(device.setting("model"), Value("iPhone14,5"));
  EXPECT_EQ(device.setting("screenScale"), Value(3));
  EXPECT_EQ(fileContents(device.settingsPath()), before);  // the person's file is not rewritten
  // A file that lacks some keys is normal and not worth a log line.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DeviceTest, UnreadableSettingsGiveDefaultsAndOneLogLineAndStayInPlace) {
  std::string valid;
  {
    std::optional<Data> bytes =
        plist::write(Dictionary{{"systemVersion", "17.2"}}, plist::Format::kXml);
    ASSERT_TRUE(bytes);
    // A real XML list is produced first so that the "truncated" case is a plausible half of one.
    valid.assign(bytes->begin(), bytes->end());
  }
  // The garbage text contains a NUL, so its length 25 is given explicitly; otherwise the string
  // would end at byte 23. The last case is a well-formed list with the wrong root, so parsing
  // alone is not enough to accept a file.
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"garbage", std::string("\x01\xff not a property list \x00\x13", 25)},
      {"empty", ""},
      {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                           "<string>x</string></array></plist>"},
  };
  Device& device = testDevice.device();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(device.settingsPath(), c.contents);
    // A new capture for each case, started before the open, keeps the count of one line per case
    // exact.
    ScopedSystemLogCapture log;
    Device::open(device.folder());
    expectDefaults(device);
    // Fatal, because the next check indexes the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("device.plist"), std::string::npos) << log.lines()[0];
    // The unreadable file is kept as it was, so its owner can still repair it.
    EXPECT_EQ(fileContents(device.settingsPath()), c.contents);
  }
}

TEST_F(DeviceTest, SettingsFileMissingFromAUsedFolderIsRewrittenWithOneLogLine) {
  Device& device = testDevice.device();
  // Just the settings file goes. The other folders stay, so the next open meets a folder that was
  // already in use.
  fs::remove(device.settingsPath());
  ScopedSystemLogCapture log;
  Device::open(device.folder());
  expectDefaults(device);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(plist::readFile(device.settingsPath()).isDictionary());
}

TEST_F(DeviceTest, SettingsFileThatCannotBeWrittenGivesDefaultsAndOneLogLine) {
  // A regular file where the device folder should be: nothing can be made inside it.
  const std::string blocked = testDevice.deviceFolder() + "/blocked";
  writeAll(blocked, "x");
  ScopedSystemLogCapture log;
  // The parent of this path is a regular file, so creating the folder fails; the open must still
  // return a device that answers with defaults.
  Device& device = Device::open(blocked + "/device");
  expectDefaults(device);
  EXPECT_GE(log.lines().size(), 1u);
}

TEST_F(DeviceTest, SettingForTestingChangesMemoryOnlyAndAbsentRestoresTheDefault) {
  Device& device = testDevice.device();
  const std::string before = fileContents(device.settingsPath());

  device.setSettingForTesting("network", "none");
  device.setSettingForTesting("carrier", "46001");
  EXPECT_EQ(device.setting("network"), Value("none"));
  EXPECT_EQ(device.setting("carrier"), Value("46001"));
  EXPECT_EQ(fileContents(device.settingsPath()), before);

  // An absent value removes the override, so the key falls back to "wifi" instead of having no
  // value.
  device.setSettingForTesting("network", Value());
  EXPECT_EQ(device.setting("network"), Value("wifi"));

  Device::open(device.folder());  // a restart forgets what the test set
  // "carrier" has no default, so once the override is gone nothing is left to answer with.
  EXPECT_TRUE(device.setting("carrier").isAbsent());
}

TEST_F(DeviceTest, OpeningAnotherFolderMakesItCurrentAndKeepsEarlierReferences) {
  Device& first = testDevice.device();
  // A different folder gives a second object, unlike reopening the same one. The first must stay
  // valid, as callers may still hold references to it.
  Device& second = Device::open(testDevice.deviceFolder() + "-second");
  EXPECT_EQ(&Device::current(), &second);
  EXPECT_EQ(first.folder(), testDevice.deviceFolder());
  EXPECT_EQ(first.setting("systemVersion"), Value("16.4"));
}

// Before any open(), the device folder comes from the environment. Each case runs in a child
// process started afresh, in which no device has been opened yet.
TEST(DeviceDefaultFolderTest, ComesFromTheEnvironmentBeforeAnyOpen) {
  const std::string root = TestDevice::makeTemporaryFolder();
  // A null in the second field means that the variable is unset for that case. HOME is set in both
  // cases, so the first one also shows that the device variable takes precedence.
  const struct {
    const char* name;
    const char* sarvendelDevice;
    std::string expected;
  } cases[] = {
      {"SARVENDEL_DEVICE", "env-device", root + "/env-device"},
      {"HOME", nullptr, root + "/.sarvendel/device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The environment is changed inside the child process, so neither the parent nor the other
    // case is affected.
    inFreshProcess([&] {
      setenv("HOME", root.c_str(), 1);
      if (c.sarvendelDevice != nullptr) {
        setenv("SARVENDEL_DEVICE", (root + "/" + c.sarvendelDevice).c_str(), 1);
      } else {
        unsetenv("SARVENDEL_DEVICE");
      }
      // No open() comes before this; asking for the current device has to pick the folder and also
      // create its settings file.
      Device& device = Device::current();
      EXPECT_EQ(device.folder(), c.expected);
      EXPECT_TRUE(fs::exists(device.settingsPath()));
      fs::remove_all(root);  // this process made its own root
    });
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform
