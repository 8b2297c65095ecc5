#include "platform/storage/Keychain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Status = Keychain::Status;

Data bytesOf(std::string_view text) { return Data(text.begin(), text.end()); }

using KeychainTest = TestDeviceFixture;

TEST_F(KeychainTest, SharedKeychainLivesInTheDeviceOutsideTheAppBundle) {
  Keychain& keychain = Keychain::shared();
  EXPECT_EQ(keychain.path(), testDevice.device().keychainPath());
  EXPECT_EQ(&Keychain::shared(), &keychain);
  EXPECT_NE(keychain.path().rfind(testDevice.bundlePath(), 0), 0u);
}

TEST_F(KeychainTest, ItemsAreFoundByServiceAndAccount) {
  Keychain& keychain = Keychain::shared();
  EXPECT_EQ(keychain.add("svc", "alice", bytesOf("a")), Status::kOk);
  EXPECT_EQ(keychain.add("svc", "bob", bytesOf("b")), Status::kOk);
  EXPECT_EQ(keychain.add("other", "alice", bytesOf("c")), Status::kOk);
  EXPECT_EQ(keychain.add("empty", "empty", Data{}), Status::kOk);

  EXPECT_EQ(keychain.find("svc", "alice"), bytesOf("a"));
  EXPECT_EQ(keychain.find("svc", "bob"), bytesOf("b"));
  EXPECT_EQ(keychain.find("other", "alice"), bytesOf("c"));
  EXPECT_EQ(keychain.find("empty", "empty"), Data{});
  EXPECT_EQ(keychain.find("svc", "carol"), std::nullopt);
}

TEST_F(KeychainTest, AddRefusesADuplicateAndKeepsTheFirstItem) {
  Keychain& keychain = Keychain::shared();
  ASSERT_EQ(keychain.add("k", "k", bytesOf("first")), Status::kOk);
  EXPECT_EQ(keychain.add("k", "k", bytesOf("second")), Status::kDuplicate);
  EXPECT_EQ(keychain.find("k", "k"), bytesOf("first"));
  EXPECT_EQ(Keychain(keychain.path()).find("k", "k"), bytesOf("first"));
}

TEST_F(KeychainTest, RemoveDeletesOneItemAndTellsWhenThereIsNone) {
  Keychain& keychain = Keychain::shared();
  keychain.add("k", "a", bytesOf("1"));
  keychain.add("k", "b", bytesOf("2"));
  EXPECT_EQ(keychain.remove("k", "a"), Status::kOk);
  EXPECT_EQ(keychain.remove("k", "a"), Status::kNotFound);
  EXPECT_EQ(keychain.find("k", "a"), std::nullopt);

  Keychain restarted(keychain.path());
  EXPECT_EQ(restarted.find("k", "a"), std::nullopt);
  EXPECT_EQ(restarted.find("k", "b"), bytesOf("2"));
  EXPECT_EQ(restarted.add("k", "a", bytesOf("again")), Status::kOk);
}

TEST_F(KeychainTest, ItemsSurviveAReinstallInAPrivateFileWithNoTemporaryLeftOver) {
  const std::string path = Keychain::shared().path();
  ASSERT_EQ(Keychain::shared().add("zq_iOS_UUID_2020112", "zq_iOS_UUID_2020112",
                                   bytesOf("3F2504E0-4F89-11D3-9A0C-0305E82C3301")),
            Status::kOk);
  fs::remove_all(testDevice.bundlePath());  // the app is deleted ...
  testDevice.writeBundlePlist("Info.plist",
                              Dictionary{{"CFBundleIdentifier", "com.sarvendel.test"}});

  Keychain reinstalled(path);  // ... installed again, and starts afresh
  EXPECT_EQ(reinstalled.find("zq_iOS_UUID_2020112", "zq_iOS_UUID_2020112"),
            bytesOf("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
  EXPECT_EQ(fileMode(path), 0600u);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"keychain.plist"});
}

TEST_F(KeychainTest, DamagedFileReadsAsNoItemsWithOneLogLineAndIsReplacedByTheNextWrite) {
  const std::string path = testDevice.device().keychainPath();
  {
    Keychain keychain(path);
    ASSERT_EQ(keychain.add("s", "a", bytesOf("secret")), Status::kOk);
  }
  const std::string valid = fileContents(path);
  std::string wrongShape;
  {
    std::optional<Data> bytes =
        plist::write(Array{Dictionary{{"service", "s"}, {"account", 1}}}, plist::Format::kBinary);
    ASSERT_TRUE(bytes);
    wrongShape.assign(bytes->begin(), bytes->end());
  }
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"truncated", valid.substr(0, valid.size() - 10)},
      {"garbage", std::string("\x00\x01garbage\xfe", 10)},
      {"items of the wrong shape", wrongShape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
    ScopedSystemLogCapture log;
    Keychain keychain(path);
    EXPECT_EQ(keychain.find("s", "a"), std::nullopt);
    EXPECT_EQ(keychain.remove("s", "a"), Status::kNotFound);
    EXPECT_EQ(log.lines().size(), 1u);

    EXPECT_EQ(keychain.add("s", "b", bytesOf("new")), Status::kOk);
    EXPECT_EQ(Keychain(path).find("s", "b"), bytesOf("new"));
  }
}

TEST_F(KeychainTest, WriteThatFailsIsReportedAndChangesNothing) {
  // A regular file where the keychain folder should be.
  const std::string blocker = testDevice.device().folder() + "/blocker";
  std::ofstream(blocker) << "x";
  Keychain keychain(blocker + "/keychain.plist");
  ScopedSystemLogCapture log;
  EXPECT_EQ(keychain.add("s", "a", bytesOf("x")), Status::kFailed);
  EXPECT_EQ(keychain.find("s", "a"), std::nullopt);
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(KeychainTest, ConcurrentWritersLoseNoItem) {
  Keychain& keychain = Keychain::shared();
  constexpr int kThreads = 8;
  constexpr int kItemsEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&keychain, t] {
      for (int i = 0; i < kItemsEach; ++i) {
        const std::string account = std::to_string(t) + "-" + std::to_string(i);
        EXPECT_EQ(keychain.add("svc", account, bytesOf(account)), Status::kOk);
        // Every thread also races for one shared item: exactly one add wins.
        keychain.add("svc", "shared", bytesOf(std::to_string(t)));
        keychain.find("svc", "0-0");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  Keychain restarted(keychain.path());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kItemsEach; ++i) {
      const std::string account = std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(restarted.find("svc", account), bytesOf(account)) << account;
    }
  }
  EXPECT_EQ(restarted.find("svc", "shared"), keychain.find("svc", "shared"));
}

}  // namespace
}  // namespace platform
