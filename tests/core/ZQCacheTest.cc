/*
 * Checks the two halves of ZQCache: the app configuration read from the bundle, and the key-value
 * store kept in a database file. Configuration tests write property lists first, ask for the
 * configuration and compare both the answer and the captured log lines, because what is logged
 * must differ from what is returned. Store tests save through ZQCache and read back twice, once
 * through it and once through a second store opened on the same path, which shows what really
 * reached the file. Threaded tests check that simultaneous first calls share one reading or one
 * store. Cached state belongs to the simulated device, so a new device starts empty.
 */
#include "sdk/core/ZQCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/storage/Bundle.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/core/ZQKeychain.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Record;
using platform::Value;

constexpr char kResourceConfig[] = "ZQResource.bundle/config/ZQPublicSDKConfig.plist";
constexpr char kMainConfig[] = "ZQPublicSDKConfig.plist";

// Neither these names nor their values may show up in the log. An entry added to the list is
// picked up by the configuration below and by the searches in the tests.
const char* const kSecretKeys[] = {
    "app_secret",      "ip_secret",        "twitter_app_secret", "aihelp_apiKey",
    "AppsFlyerDevKey", "jgpush_app_token", "sign_prefix",        "tavrin_access_token",
};

// A configuration holding every secret-bearing entry, each value unmistakable in a log.
Dictionary configWithAllSecrets() {
  Dictionary config{{"app_id", "1001"}, {"ip_app_id", "2002"}, {"zq_channel_name", "global"}};
  // The value of app_secret becomes "SECRET-app_secret", so one search for the common prefix finds
  // any leaked value.
  for (const char* key : kSecretKeys) config.set(key, std::string("SECRET-") + key);
  return config;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// --- Configuration -------------------------------------------------------------------------

using ZQCacheConfigTest = TestDeviceFixture;

TEST_F(ZQCacheConfigTest, ResourceBundleConfigurationIsLoggedWithoutItsSecrets) {
  const std::string file = testDevice.writeBundlePlist(kResourceConfig, configWithAllSecrets());
  const std::string bundle = testDevice.bundlePath() + "/ZQResource.bundle";

  platform::ScopedSystemLogCapture log;
  const Value config = ZQCache::getConfigInfo();
  // The caller gets the complete configuration, secrets included; only the logged copy is reduced.
  EXPECT_EQ(config, Value(configWithAllSecrets()));

  const std::vector<std::string> lines = log.lines();
  // One reading logs a line with the paths and a line with the contents. Fatal, because both are
  // indexed below.
  ASSERT_EQ(lines.size(), 2u) << joined(lines);
  EXPECT_EQ(lines[0], "path:" + file + ", " + bundle + ", " + bundle);
  const std::string shown = lines[1];
  EXPECT_NE(shown.find("1001"), std::string::npos) << shown;
  EXPECT_NE(shown.find("zq_channel_name"), std::string::npos) << shown;
  EXPECT_NE(shown.find("NSBundle <" + bundle + "> (loaded)"), std::string::npos) << shown;
  // The names of the secret entries must be missing too, not just their values.
  for (const char* key : kSecretKeys) {
    EXPECT_EQ(shown.find(key), std::string::npos) << key << " in " << shown;
  }
  EXPECT_EQ(shown.find("SECRET-"), std::string::npos) << shown;
}

TEST_F(ZQCacheConfigTest, SecretsAreLeftOutOfTheShownConfiguration) {
  const Dictionary shown = ZQCache::configWithoutSecrets(configWithAllSecrets());
  EXPECT_EQ(shown, (Dictionary{{"app_id", "1001"}, {"ip_app_id", "2002"},
                               {"zq_channel_name", "global"}}));
  // An absent value is accepted and gives an empty dictionary.
  EXPECT_TRUE(ZQCache::configWithoutSecrets(Value()).empty());
}

TEST_F(ZQCacheConfigTest, ResourceBundleIsPreferredAndReadOnlyOnce) {
  const std::string file =
      testDevice.writeBundlePlist(kResourceConfig, Dictionary{{"app_id", "resource"}});
  testDevice.writeBundlePlist(kMainConfig, Dictionary{{"app_id", "main"}});
  EXPECT_EQ(ZQCache::getConfigInfo()["app_id"], Value("resource"));
  // With the resource file gone, another reading would fall through to the main bundle and answer
  // "main". The same answer as before can only come from memory.
  fs::remove(file);
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQCache::getConfigInfo()["app_id"], Value("resource"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ZQCacheConfigTest, MainBundleConfigurationIsTheFallbackAndIsKept) {
  const std::string file = testDevice.writeBundlePlist(kMainConfig, Dictionary{{"app_id", "main"}});
  testDevice.writeBundleFile("ZQResource.bundle/image/ad.png", "png");  // bundle without config
  EXPECT_EQ(ZQCache::getConfigInfo(), Value(Dictionary{{"app_id", "main"}}));
  // Removing the file shows that a configuration found in the fallback place is held as well.
  fs::remove(file);
  EXPECT_EQ(ZQCache::getConfigInfo(), Value(Dictionary{{"app_id", "main"}}));
}

TEST(ZQCacheConfigTableTest, WithoutConfigurationEveryCallLooksForBothFiles) {
  const struct {
    const char* file;
    const char* appID;
  } cases[] = {{kResourceConfig, "resource"}, {kMainConfig, "main"}};
  for (const auto& c : cases) {
    // A configuration once found is held for its device, so each file needs a fresh one.
    TestDevice device;
    EXPECT_TRUE(ZQCache::getConfigInfo().isAbsent());
    // The second miss and the later success together show that a failed search is not remembered:
    // the file written afterwards is found without any reset.
    EXPECT_TRUE(ZQCache::getConfigInfo().isAbsent());
    device.writeBundlePlist(c.file, Dictionary{{"app_id", c.appID}});
    EXPECT_EQ(ZQCache::getConfigInfo()["app_id"], Value(c.appID)) << c.file;
  }
}

TEST(ZQCacheConfigTableTest, UnreadableConfigurationFilesGiveALogLineAndTheFallback) {
  const struct {
    const char* name;
    const char* resourceContents;  // nullptr: no file
    const char* mainContents;
    const char* appID;             // nullptr: no configuration
    const char* loggedFile;
  } cases[] = {
      {"damaged resource, main kept", "not a property list", "", "main", kResourceConfig},
      {"damaged resource alone", "not a property list", nullptr, nullptr, kResourceConfig},
      {"resource holds a list", "<plist><array/></plist>", nullptr, nullptr, kResourceConfig},
      {"damaged main alone", nullptr, "{{{ not a plist", nullptr, kMainConfig},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDevice device;
    if (c.resourceContents) device.writeBundleFile(kResourceConfig, c.resourceContents);
    if (c.mainContents) {
      // Empty contents select a valid property list with the app_id "main"; other text is written
      // as it stands.
      if (*c.mainContents) {
        device.writeBundleFile(kMainConfig, c.mainContents);
      } else {
        device.writeBundlePlist(kMainConfig, Dictionary{{"app_id", "main"}});
      }
    }
    // Capturing starts after the files are in place, so that only the reading can add lines.
    platform::ScopedSystemLogCapture log;
    const Value config = ZQCache::getConfigInfo();
    if (c.appID) {
      EXPECT_EQ(config["app_id"], Value(c.appID));
    } else {
      EXPECT_TRUE(config.isAbsent()) << config.describe();
    }
    const std::string logged = joined(log.lines());
    EXPECT_NE(logged.find(device.bundlePath() + "/" + c.loggedFile + " is no property list"),
              std::string::npos)
        << logged;
  }
}

TEST_F(ZQCacheConfigTest, ThreadsAskingAtOnceReadTheFileOnce) {
  testDevice.writeBundlePlist(kResourceConfig, Dictionary{{"app_id", "1"}});
  platform::ScopedSystemLogCapture log;
  constexpr int kThreads = 8;
  // Sized beforehand, so that each thread writes an element of its own and the vector never moves;
  // no lock is needed.
  std::vector<Value> configs(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&configs, i] { configs[i] = ZQCache::getConfigInfo(); });
  }
  // The results may only be read once every writer has finished.
  for (std::thread& thread : threads) thread.join();
  for (const Value& config : configs) EXPECT_EQ(config["app_id"], Value("1"));
  EXPECT_EQ(log.lines().size(), 2u) << joined(log.lines());  // one reading's two lines
}

// --- Key-value cache -----------------------------------------------------------------------

using ZQCacheStoreTest = TestDeviceFixture;

// The store as the next launch of the app opens it.
platform::KeyValueStore storeAfterRestart() {
  // Opens the file a second time while ZQCache still holds its own store, so a value found here
  // was written to disk and not merely kept in memory.
  return platform::KeyValueStore(ZQCache::getYY()->path());
}

TEST_F(ZQCacheStoreTest, TheStoreIsZQCacheOfTheDeviceAndIsHeld) {
  std::shared_ptr<platform::KeyValueStore> store = ZQCache::getYY();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->path(), testDevice.device().cachesPath() + "/ZQCache.sqlite");
  // Compares pointers: the second call must return the held store, not a new one on the same path.
  EXPECT_EQ(ZQCache::getYY(), store);
}

TEST_F(ZQCacheStoreTest, ObjectsOfEveryKindSurviveARestart) {
  // Chosen for what a careless encoding would lose: an integer beyond 32 bits, a false that must
  // not read as absent, a null inside a list, and a record nested in a dictionary together with
  // its class name.
  const Value objects[] = {
      Value("text"),
      Value(int64_t{1} << 40),
      Value(false),
      Value(2.5),
      Value(Array{1, "two", Value::null()}),
      Value(Dictionary{{"1699999999", Record{"ZQOrderModel", Dictionary{{"payment", "0.99"}}}}}),
  };
  for (size_t i = 0; i < std::size(objects); ++i) {
    ZQCache::saveData(objects[i], "key" + std::to_string(i));
  }
  // Opened after the last save, so it has to find all values in the file.
  platform::KeyValueStore restarted = storeAfterRestart();
  for (size_t i = 0; i < std::size(objects); ++i) {
    const std::string key = "key" + std::to_string(i);
    EXPECT_EQ(ZQCache::dataForKey(key), objects[i]) << key;
    EXPECT_EQ(restarted.get(key), objects[i]) << key;
  }
}

TEST_F(ZQCacheStoreTest, EnteringTheBackgroundOrTerminatingLeavesEveryValueInTheDatabaseFile) {
  for (const char* event : {platform::kApplicationDidEnterBackground, platform::kApplicationWillTerminate}) {
    SCOPED_TRACE(event);
    // The token differs for each event, so the second round cannot pass on what the first one left
    // behind.
    ZQCache::saveToken(std::string("token of ") + event);
    platform::NotificationCenter::defaultCenter().post(event);
    // The database file as a backup without its journal would restore it.
    const std::string path = ZQCache::getYY()->path();
    const std::string alone = path + ".alone";
    // Leftovers of the previous round must go: copy_file fails on an existing target, and an old
    // journal beside the copy could be replayed into it. Removing a file that does not exist is no
    // error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(alone + suffix);
    // Only the main file is copied. A value still waiting in the write-ahead journal would be
    // missing from the copy, so the event must have moved it over.
    fs::copy_file(path, alone);
    EXPECT_EQ(platform::KeyValueStore(alone).get("ZQCache_tokenKey"), Value(std::string("token of ") + event));
  }
}

TEST_F(ZQCacheStoreTest, TypedReads) {
  // Numbers are cut towards zero, -7.75 to -7, and text gives its leading digits, "12abc" to 12.
  // An integer too large for 32 bits stops at the limit: 2^40 reads as the largest int32_t, where
  // keeping the low bits would give 0. "YES" is true yet has no digits, so its number is 0.
  // Containers read as false and 0.
  const struct {
    Value stored;
    bool asBool;
    int32_t asInt;
    int64_t asLong;
    double asDouble;
  } cases[] = {
      {Value(), false, 0, 0, 0},
      {Value(true), true, 1, 1, 1},
      {Value(42), true, 42, 42, 42},
      {Value(-7.75), true, -7, -7, -7.75},
      {Value("12abc"), true, 12, 12, 12},
      {Value("YES"), true, 0, 0, 0},
      {Value("no"), false, 0, 0, 0},
      {Value(int64_t{1} << 40), true, std::numeric_limits<int32_t>::max(), int64_t{1} << 40,
       1099511627776.0},
      {Value(-(int64_t{1} << 40)), true, std::numeric_limits<int32_t>::min(), -(int64_t{1} << 40),
       -1099511627776.0},
      {Value(Dictionary{{"a", 1}}), false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.describe());
    // All rounds use one key, so each save also has to replace the value and type of the round
    // before.
    ZQCache::saveData(c.stored, "typed");
    EXPECT_EQ(ZQCache::boolForKey("typed"), c.asBool);
    EXPECT_EQ(ZQCache::intForKey("typed"), c.asInt);
    EXPECT_EQ(ZQCache::longForKey("typed"), c.asLong);
    EXPECT_DOUBLE_EQ(ZQCache::doubleForKey("typed"), c.asDouble);
  }
}

TEST_F(ZQCacheStoreTest, SavingReplacesAndRemovingForgets) {
  ZQCache::saveData("first", "a");
  ZQCache::saveData("second", "a");
  ZQCache::saveData("kept", "b");
  EXPECT_EQ(ZQCache::dataForKey("a"), Value("second"));

  // Saving an absent value removes the entry.
  ZQCache::saveData(Value(), "b");
  EXPECT_TRUE(ZQCache::dataForKey("b").isAbsent());
  // Put back so that the removal of "a" can be seen to leave its neighbour alone.
  ZQCache::saveData("kept", "b");
  ZQCache::removeWithKey("a");
  EXPECT_TRUE(ZQCache::dataForKey("a").isAbsent());
  EXPECT_EQ(ZQCache::dataForKey("b"), Value("kept"));

  ZQCache::removeAllData();
  EXPECT_TRUE(ZQCache::dataForKey("b").isAbsent());
  // The file must have forgotten the value too, or it would return at the next launch.
  EXPECT_FALSE(storeAfterRestart().contains("b"));
}

TEST_F(ZQCacheStoreTest, TokenIsNoneBeforeTheFirstLoginAndSurvivesAColdStart) {
  EXPECT_TRUE(ZQCache::getToken().isAbsent());
  ZQCache::saveToken("token-abc");
  EXPECT_EQ(ZQCache::getToken(), Value("token-abc"));
  EXPECT_EQ(storeAfterRestart().get("ZQCache_tokenKey"), Value("token-abc"));
  ZQCache::saveToken("");
  EXPECT_EQ(ZQCache::getToken(), Value(""));
}

TEST_F(ZQCacheStoreTest, DamagedCacheFileReadsAsAbsentAndLosesNothingElse) {
  // Taken before the damage, to compare at the end: the identifier is not kept in the cache file
  // and must not change with it.
  const std::string uuid = ZQKeychain::getUUID();
  const std::string file = testDevice.device().cachesPath() + "/ZQCache.sqlite";
  // The store has not been opened yet, so its folder may not exist.
  fs::create_directories(testDevice.device().cachesPath());
  {
    // The inner block closes the stream, which puts the bytes on disk before the store opens the
    // file. They do not begin with a SQLite header, so the file is no database.
    std::ofstream damaged(file, std::ios::binary | std::ios::trunc);
    damaged << std::string(8192, 'Z');
  }
  platform::ScopedSystemLogCapture log;
  EXPECT_TRUE(ZQCache::getToken().isAbsent());
  EXPECT_FALSE(ZQCache::boolForKey("firstActive_20211025"));
  // Reading as absent is not enough: the store must accept new values afterwards, and the check
  // through a second store shows they last.
  ZQCache::saveToken("after-damage");
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(ZQCache::getToken(), Value("after-damage"));
  EXPECT_EQ(storeAfterRestart().get("ZQCache_tokenKey"), Value("after-damage"));
  EXPECT_EQ(ZQKeychain::getUUID(), uuid);
}

TEST(ZQCacheDevicesTest, EachDeviceHasItsOwnStore) {
  std::string firstPath;
  {
    // The first device is gone before the second is made; its path is copied out to be compared.
    TestDevice first;
    ZQCache::saveData("here", "k");
    firstPath = ZQCache::getYY()->path();
  }
  TestDevice second;
  EXPECT_NE(ZQCache::getYY()->path(), firstPath);
  EXPECT_TRUE(ZQCache::dataForKey("k").isAbsent());
}

TEST_F(ZQCacheStoreTest, ThreadsOpeningAtOnceShareOneStore) {
  constexpr int kThreads = 8;
  std::vector<std::shared_ptr<platform::KeyValueStore>> stores(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&stores, i] {
      // The first call opens the store, so all threads may meet in that step. Each then saves
      // under its own key, and a value written to a second, lost store would be missing below.
      stores[i] = ZQCache::getYY();
      ZQCache::saveData(i, "thread" + std::to_string(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // A set of the pointers collapses equal ones, so a size of one means a single store.
  EXPECT_EQ(std::set<std::shared_ptr<platform::KeyValueStore>>(stores.begin(), stores.end()).size(),
            1u);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(ZQCache::dataForKey("thread" + std::to_string(i)), Value(i));
  }
}

}  // namespace
