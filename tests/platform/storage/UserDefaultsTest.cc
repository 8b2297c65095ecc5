#include "platform/storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "tests/support/Files.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const Dictionary& propertyListValues() {
  static const Dictionary values{
      {"text", "文本"},
      {"integer", 42},
      {"big", 6442450944LL},
      {"floating", 2.5},
      {"yes", true},
      {"data", Data{0, 1, 254}},
      {"date", Date{1700000000}},
      {"array", Array{1, "two"}},
      {"dictionary", Dictionary{{"nested", Array{Dictionary{{"k", "v"}}}}}},
  };
  return values;
}

using UserDefaultsTest = TestDeviceFixture;

TEST_F(UserDefaultsTest, StandardDefaultsLiveInThePreferencesFolderUnderTheBundleId) {
  UserDefaults& defaults = UserDefaults::standard();
  EXPECT_EQ(defaults.path(),
            testDevice.device().preferencesPath() + "/com.sarvendel.test.plist");
  EXPECT_EQ(&UserDefaults::standard(), &defaults);
}

TEST_F(UserDefaultsTest, BundleIdsThatAreNoFileNameFallBackToApp) {
  for (const char* identifier : {"", "..", "../../etc/evil", "a/b"}) {
    testDevice.writeBundlePlist("Info.plist", Dictionary{{"CFBundleIdentifier", identifier}});
    EXPECT_EQ(UserDefaults::standard().path(),
              testDevice.device().preferencesPath() + "/app.plist")
        << identifier;
  }
}

TEST_F(UserDefaultsTest, ValuesSurviveARestartAndTheFileIsPrivate) {
  UserDefaults& defaults = UserDefaults::standard();
  for (const auto& [key, value] : propertyListValues()) defaults.set(key, value);
  for (const auto& [key, value] : propertyListValues()) EXPECT_EQ(defaults.object(key), value);
  EXPECT_TRUE(defaults.synchronize());

  UserDefaults restarted(defaults.path());
  for (const auto& [key, value] : propertyListValues()) {
    EXPECT_EQ(restarted.object(key), value) << key;
  }
  EXPECT_EQ(fileMode(defaults.path()), 0600u);
}

class UserDefaultsWriteBehindTest : public ManualClockTest {
 protected:
  TestDevice testDevice;
};

// Sets stay in memory; one write a second later holds all of them.
TEST_F(UserDefaultsWriteBehindTest, SetsAreWrittenTogetherASecondAfterTheFirst) {
  UserDefaults& defaults = UserDefaults::standard();
  for (int i = 0; i < 100; ++i) defaults.set("k" + std::to_string(i), i);
  defaults.remove("k0");
  EXPECT_FALSE(fs::exists(defaults.path()));
  EXPECT_EQ(defaults.object("k99"), Value(99));

  clock_.advance(UserDefaults::kWriteBehindSeconds - 0.01);
  EXPECT_FALSE(fs::exists(defaults.path()));
  clock_.advance(0.01);
  ASSERT_TRUE(fs::exists(defaults.path()));
  UserDefaults restarted(defaults.path());
  EXPECT_TRUE(restarted.object("k0").isAbsent());
  EXPECT_EQ(restarted.object("k99"), Value(99));

  // A later set schedules the next write.
  defaults.set("later", "x");
  clock_.advance(UserDefaults::kWriteBehindSeconds);
  EXPECT_EQ(UserDefaults(defaults.path()).object("later"), Value("x"));
}

// Entering the background and terminating write the standard defaults at once.
TEST_F(UserDefaultsWriteBehindTest, BackgroundAndTerminateWriteAtOnce) {
  for (const char* notification : {kApplicationDidEnterBackground, kApplicationWillTerminate}) {
    SCOPED_TRACE(notification);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.set("at", notification);
    EXPECT_TRUE(UserDefaults(defaults.path()).object("at") != Value(notification));
    NotificationCenter::defaultCenter().post(notification);
    EXPECT_EQ(UserDefaults(defaults.path()).object("at"), Value(notification));
  }
}

TEST_F(UserDefaultsTest, RemovingAndSettingAbsentBothRemoveForGood) {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.set("a", 1);
  defaults.set("b", 2);
  defaults.set("c", 3);
  defaults.remove("a");
  defaults.set("b", Value());
  defaults.remove("never-set");
  EXPECT_TRUE(defaults.synchronize());

  UserDefaults restarted(defaults.path());
  EXPECT_TRUE(restarted.object("a").isAbsent());
  EXPECT_TRUE(restarted.object("b").isAbsent());
  EXPECT_EQ(restarted.object("c"), Value(3));
}

TEST_F(UserDefaultsTest, ValuesThatAreNoPropertyListAreRefusedWithALogLine) {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.set("k", "kept");
  const Value refused[] = {
      Value::null(),
      Value(Url{"https://example.com"}),
      Value(Record{"ZQOrderModel", {}}),
      Value(Array{1, Value::null()}),
      Value(Dictionary{{"inner", Url{"x"}}}),
  };
  for (const Value& value : refused) {
    ScopedSystemLogCapture log;
    defaults.set("k", value);
    EXPECT_EQ(defaults.object("k"), Value("kept")) << value.describe();
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(defaults.path()).object("k"), Value("kept"));
}

TEST_F(UserDefaultsTest, DamagedFileReadsEmptyWithOneLogLineUntilTheNextWrite) {
  const std::string path = testDevice.device().preferencesPath() + "/damaged.plist";
  std::string valid;
  {
    std::optional<Data> bytes = plist::write(propertyListValues(), plist::Format::kBinary);
    ASSERT_TRUE(bytes);
    valid.assign(bytes->begin(), bytes->end());
  }
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"garbage", "bplist00 but then nothing sensible \x7f\x01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;

    ScopedSystemLogCapture log;
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.object("text").isAbsent());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(fileContents(path), c.contents);  // reading leaves it for inspection

    defaults.set("fresh", "value");
    EXPECT_TRUE(defaults.synchronize());
    Value rewritten = plist::readFile(path);
    EXPECT_EQ(rewritten, Value(Dictionary{{"fresh", "value"}}));
  }
}

TEST_F(UserDefaultsTest, WriteThatFailsKeepsTheValueInMemoryAndSynchronizeSaysSo) {
  // A regular file where the folder should be: the defaults file cannot be made.
  const std::string blocker = testDevice.device().preferencesPath() + "/blocker";
  std::ofstream(blocker) << "x";
  UserDefaults defaults(blocker + "/defaults.plist");

  ScopedSystemLogCapture log;
  defaults.set("k", "v");
  EXPECT_EQ(defaults.object("k"), Value("v"));
  EXPECT_FALSE(defaults.synchronize());
  EXPECT_FALSE(log.lines().empty());

  fs::remove(blocker);
  fs::create_directories(blocker);
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(defaults.path()).object("k"), Value("v"));
}

TEST_F(UserDefaultsTest, ConcurrentWritersAndReadersLoseNothing) {
  UserDefaults& defaults = UserDefaults::standard();
  constexpr int kThreads = 8;
  constexpr int kKeysEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&defaults, t] {
      for (int i = 0; i < kKeysEach; ++i) {
        const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
        defaults.set(key, i);
        defaults.object("t0-0");
        if (i % 10 == 0) defaults.synchronize();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(defaults.synchronize());

  UserDefaults restarted(defaults.path());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysEach; ++i) {
      const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(restarted.object(key), Value(i)) << key;
    }
  }
}

}  // namespace
}  // namespace platform
