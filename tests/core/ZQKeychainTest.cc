/*
 * Saves values through ZQKeychain on a simulated device and checks them twice, through the class
 * itself and through a second Keychain object opened on the device's keychain file. The second
 * view shows what reached the file, not just what the running class answers. The later cases apply
 * this to the device UUID, an ordinary item under a fixed key. They delete it, plant it, spoil it
 * or ask for it from several threads, then expect one stable value that is also the stored one.
 */
#include "sdk/core/ZQKeychain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/codec/KeyedArchive.h"
#include "platform/storage/Bundle.h"
#include "platform/storage/Keychain.h"
#include "sdk/core/ZQCache.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Record;
using platform::Value;

// Serves as both service and account when a case reads or plants the raw UUID item. It has to
// equal the key getUUID uses, or the planted items would go unseen and the raw lookups would find
// nothing.
constexpr char kUUIDKey[] = "zq_iOS_UUID_2020112";

// 8-4-4-4-12 upper-case hexadecimal digits with hyphens.
bool isUpperCaseUUID(const std::string& text) {
  // 32 digits and 4 hyphens make 36 characters, so the fixed positions below are in range.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Each group's length plus the hyphen before it gives the next position: 8, 8+1+4=13, 18 and
    // 23.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool anyLineContains(const std::vector<std::string>& lines, std::string_view part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// The keychain as the next launch of the app (or a reinstalled app) reads it from the file.
platform::Keychain keychainAfterRestart(const TestDevice& device) {
  return platform::Keychain(device.device().keychainPath());
}

using ZQKeychainTest = TestDeviceFixture;

TEST_F(ZQKeychainTest, QueryNamesAGenericPasswordItemByItsKey) {
  const Dictionary query = ZQKeychain::getKeychainQuery("login");
  // The whole dictionary is compared, so an extra attribute fails as well as a missing one. The
  // key fills both service and account, which is why the raw lookups in this file pass it twice.
  EXPECT_EQ(query, (Dictionary{
                       {"kSecClass", "kSecClassGenericPassword"},
                       {"kSecAttrService", "login"},
                       {"kSecAttrAccount", "login"},
                       {"kSecAttrAccessible", "kSecAttrAccessibleAfterFirstUnlock"},
                   }));
}

TEST_F(ZQKeychainTest, ObjectsOfEveryKindComeBackAfterARestart) {
  const Value objects[] = {
      Value("text"),
      Value(42),
      Value(true),
      Value(Array{1, "two"}),
      Value(Dictionary{{"a", 1}, {"b", Value::null()}}),
      Value(Record{"ZQOrderModel", Dictionary{{"app_order_id", "A1"}}}),
  };
  for (size_t i = 0; i < std::size(objects); ++i) {
    ZQKeychain::saveData(objects[i], "item" + std::to_string(i));
  }
  // Opened only after all the saves, so that it can find every item.
  platform::Keychain restarted = keychainAfterRestart(testDevice);
  for (size_t i = 0; i < std::size(objects); ++i) {
    const std::string key = "item" + std::to_string(i);
    EXPECT_EQ(ZQKeychain::loadData(key), objects[i]) << key;
    std::optional<platform::Data> data = restarted.find(key, key);
    ASSERT_TRUE(data.has_value()) << key;
    EXPECT_EQ(platform::archive::decode(*data), objects[i]) << key;
  }
}

TEST_F(ZQKeychainTest, SavingReplacesAndDeletingRemovesOnlyThatItem) {
  ZQKeychain::saveData("first", "k");
  ZQKeychain::saveData("other", "k2");
  ZQKeychain::saveData("second", "k");
  EXPECT_EQ(ZQKeychain::loadData("k"), Value("second"));

  ZQKeychain::deleteKeyData("k");
  // A deleted key and one never stored both read as absent.
  EXPECT_TRUE(ZQKeychain::loadData("k").isAbsent());
  EXPECT_EQ(ZQKeychain::loadData("k2"), Value("other"));
  EXPECT_TRUE(ZQKeychain::loadData("never").isAbsent());
  EXPECT_FALSE(keychainAfterRestart(testDevice).find("k", "k").has_value());
}

TEST_F(ZQKeychainTest, AnItemThatIsNoArchiveReadsAsNoneWithALogLine) {
  // Written as another program would, straight into the keychain file.
  ASSERT_EQ(keychainAfterRestart(testDevice).add("k", "k", platform::Data{1, 2, 3}),
            platform::Keychain::Status::kOk);
  // Capturing has to begin before the load, because the load writes the line.
  platform::ScopedSystemLogCapture log;
  EXPECT_TRUE(ZQKeychain::loadData("k").isAbsent());
  EXPECT_TRUE(anyLineContains(log.lines(), "ZQKeychain: cannot unarchive the item k"));
}

TEST_F(ZQKeychainTest, UUIDIsUpperCaseAndKeptInTheKeychain) {
  const std::string uuid = ZQKeychain::getUUID();
  EXPECT_TRUE(isUpperCaseUUID(uuid)) << uuid;
  EXPECT_EQ(ZQKeychain::getUUID(), uuid);
  std::optional<platform::Data> data = keychainAfterRestart(testDevice).find(kUUIDKey, kUUIDKey);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(platform::archive::decode(*data), Value(uuid));
}

TEST_F(ZQKeychainTest, ALostItemGivesANewUUID) {
  const std::string first = ZQKeychain::getUUID();
  ZQKeychain::deleteKeyData(kUUIDKey);
  const std::string second = ZQKeychain::getUUID();
  EXPECT_TRUE(isUpperCaseUUID(second)) << second;
  // A different value shows that no copy of the old UUID outlives its keychain item.
  EXPECT_NE(first, second);
  EXPECT_EQ(ZQKeychain::getUUID(), second);
}

TEST_F(ZQKeychainTest, UUIDSurvivesAReinstallOfTheApp) {
  const std::string uuid = ZQKeychain::getUUID();
  // The reinstalled app lives in a new bundle folder; the device folder stays.
  const std::string newBundle = TestDevice::makeTemporaryFolder();
  platform::Bundle::setMainPathForTesting(newBundle);
  platform::Keychain restarted = keychainAfterRestart(testDevice);
  // The bundle path has changed by now, so an equal UUID cannot depend on the bundle folder.
  EXPECT_EQ(ZQKeychain::getUUID(), uuid);
  EXPECT_EQ(platform::archive::decode(*restarted.find(kUUIDKey, kUUIDKey)), Value(uuid));
  std::filesystem::remove_all(newBundle);
}

TEST_F(ZQKeychainTest, UUIDOfAnEarlierInstallationIsReturned) {
  const std::string earlier = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
  keychainAfterRestart(testDevice).add(kUUIDKey, kUUIDKey, platform::archive::encode(earlier));
  EXPECT_EQ(ZQKeychain::getUUID(), earlier);
}

TEST_F(ZQKeychainTest, UUIDItemWithoutUsableTextIsReplaced) {
  const Value unusable[] = {Value(""), Value(7), Value(Dictionary{})};
  for (const Value& stored : unusable) {
    // Overwrites the good UUID left by the previous pass, so getUUID meets each unusable value in
    // turn.
    ZQKeychain::saveData(stored, kUUIDKey);
    const std::string uuid = ZQKeychain::getUUID();
    EXPECT_TRUE(isUpperCaseUUID(uuid)) << stored.describe();
    EXPECT_EQ(ZQKeychain::loadData(kUUIDKey), Value(uuid));
  }
}

TEST_F(ZQKeychainTest, DamagedKeychainFileGivesANewUUIDAndLosesNothingElse) {
  ZQCache::saveToken("token-1");
  {
    // The inner scope closes the stream, which flushes the text to the file before getUUID runs.
    std::ofstream damaged(testDevice.device().keychainPath(), std::ios::trunc);
    damaged << "this is no property list";
  }
  platform::ScopedSystemLogCapture log;
  const std::string uuid = ZQKeychain::getUUID();
  EXPECT_TRUE(isUpperCaseUUID(uuid)) << uuid;
  EXPECT_TRUE(anyLineContains(log.lines(), "Keychain: cannot read"));
  EXPECT_EQ(ZQKeychain::getUUID(), uuid);
  EXPECT_EQ(platform::archive::decode(
                *keychainAfterRestart(testDevice).find(kUUIDKey, kUUIDKey)),
            Value(uuid));
  EXPECT_EQ(ZQCache::getToken(), Value("token-1"));
}

TEST_F(ZQKeychainTest, ThreadsAskingAFreshDeviceAtOnceGetOneUUID) {
  constexpr int kThreads = 8;
  // Sized in advance, so each thread writes its own element and the vector never reallocates under
  // them.
  std::vector<std::string> uuids(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&uuids, i] { uuids[i] = ZQKeychain::getUUID(); });
  }
  for (std::thread& thread : threads) thread.join();
  // A set drops duplicates, so a size of 1 means all eight threads got the same text.
  EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), 1u);
  EXPECT_EQ(ZQKeychain::getUUID(), uuids[0]);
}

}  // namespace
