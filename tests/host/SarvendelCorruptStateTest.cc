// Launches on a device whose stored state was damaged after the demo's first launch: the cache
// database, the keychain file, the user defaults or the device settings, each cut short or
// overwritten with garbage. The app must start and run its script, say which file it could not
// read, and keep what every other store holds.

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "platform/codec/KeyedArchive.h"
#include "platform/codec/PropertyList.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"
#include "tests/support/PublisherSim.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr char kCache[] = "Library/Caches/ZQCache.sqlite";
constexpr char kCacheJournal[] = "Library/Caches/ZQCache.sqlite-wal";
constexpr char kKeychain[] = "Keychain/keychain.plist";
constexpr char kUserDefaults[] = "Library/Preferences/com.sarvendel.game.plist";
constexpr char kDeviceSettings[] = "device.plist";

// The second launch: sign in again with the stored token, answer one at-once call.
constexpr char kSecondLaunch[] =
    "{\"call\": \"f_autoLogin\"}\n"
    "{\"waitFor\": 1005, \"timeout\": 15}\n"
    "{\"callAtOnce\": \"f_getCurrentLanguage\"}\n";

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The decoded values of the cache database at `path` (with its journal unless
// `databaseFileAlone`), read from a copy so that the device's files stay as they are; empty
// when it cannot be read.
platform::Dictionary cacheValues(const std::string& path, const std::string& scratch,
                                 bool databaseFileAlone = false) {
  fs::create_directories(scratch);
  const std::string copy = scratch + "/ZQCache.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    fs::remove(copy + suffix, ec);
    if (databaseFileAlone && *suffix != '\0') continue;
    if (fs::exists(path + suffix, ec)) fs::copy_file(path + suffix, copy + suffix);
  }
  platform::Dictionary values;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 1));
      values.set(std::string(key, sqlite3_column_bytes(statement, 0)),
                 platform::archive::decode(platform::Data(bytes, bytes + sqlite3_column_bytes(statement, 1))));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return values;
}

// What the stores hold that a launch does not rewrite by itself.
struct StoredState {
  Value token;           // cache
  Value userId;          // cache
  Value keychainItems;   // keychain: the device identifier
  Value country;         // user defaults: the first launch's at-once answer
  std::string settings;  // device.plist, as the test wrote it

  static StoredState read(const std::string& device, const std::string& scratch) {
    const platform::Dictionary cache = cacheValues(device + "/" + kCache, scratch);
    return {cache.get("ZQCache_tokenKey"), cache.get("kInfoUserIDKey"),
            platform::plist::readFile(device + "/" + kKeychain),
            platform::plist::readFile(device + "/" + kUserDefaults)["f_getCountry"],
            fileContents(device + "/" + kDeviceSettings)};
  }
};

enum class Damage { kTruncated, kGarbage, kDeleted };

void damage(const std::string& path, Damage how) {
  if (how == Damage::kDeleted) {
    ASSERT_TRUE(fs::remove(path)) << path;
    return;
  }
  const std::string bytes = fileContents(path);
  ASSERT_FALSE(bytes.empty()) << path;
  if (how == Damage::kTruncated) {
    fs::resize_file(path, bytes.size() / 2);
    return;
  }
  std::mt19937 random(20240611);
  std::string garbage(bytes.size(), '\0');
  for (char& byte : garbage) byte = static_cast<char>(random());
  writeFile(path, garbage);
}

struct Case {
  const char* file;
  Damage how;
  const char* logLine;  // the start of the line that names the file; nullptr when nothing is lost
};

const char* damageName(Damage how) {
  switch (how) {
    case Damage::kTruncated: return " truncated";
    case Damage::kGarbage: return " garbage";
    case Damage::kDeleted: return " deleted";
  }
  return "";
}

TEST(SarvendelCorruptStateTest, DamagedStoreIsReportedAndTheOthersAreKept) {
  PublisherSim sim(SarvendelAppRun::simOptions());
  SarvendelAppRun app(&sim);
  // As in the demo: the first verification's answer is lost, so a paid order stays stored.
  sim.armFault(platform::Dictionary{
      {"path", "/api/recharge/notify/apple"}, {"mode", "code"}, {"code", 500}, {"count", 1}, {"handled", true}});
  const AppRunResult first = app.play(SARVENDEL_SOURCE_DIR "/resources/demo/first-launch.jsonl");
  ASSERT_EQ(first.status, 0) << first.err << app.sdkLog();
  // The files as the run left them: the database file alone holds every value, so a lost
  // journal or a restored database file loses nothing.
  const std::string pristine = app.folder() + "/pristine";
  fs::copy(app.deviceFolder(), pristine, fs::copy_options::recursive);
  const StoredState before = StoredState::read(pristine, app.folder() + "/scratch");
  ASSERT_TRUE(before.token.isText());
  ASSERT_TRUE(before.userId.isText());
  const platform::Dictionary databaseAlone =
      cacheValues(pristine + "/" + kCache, app.folder() + "/scratch", true);
  EXPECT_EQ(databaseAlone.get("ZQCache_tokenKey"), before.token);
  EXPECT_EQ(databaseAlone.get("kInfoUserIDKey"), before.userId);
  const Value unverifiedOrders = cacheValues(pristine + "/" + kCache, app.folder() + "/scratch").get("kOrderVerifyCache_0827_01");
  EXPECT_FALSE(unverifiedOrders.isAbsent());
  EXPECT_EQ(databaseAlone.get("kOrderVerifyCache_0827_01"), unverifiedOrders);
  ASSERT_TRUE(before.keychainItems.isArray());
  ASSERT_EQ(before.country, Value("US"));
  const std::string script = app.writeScript("second.jsonl", kSecondLaunch);

  const Case cases[] = {
      {kCache, Damage::kTruncated, "KeyValueStore: "},
      {kCache, Damage::kGarbage, "KeyValueStore: "},
      {kCache, Damage::kDeleted, "KeyValueStore: the database "},
      {kCacheJournal, Damage::kDeleted, nullptr},
      {kKeychain, Damage::kTruncated, "Keychain: cannot read "},
      {kKeychain, Damage::kGarbage, "Keychain: cannot read "},
      {kUserDefaults, Damage::kTruncated, "UserDefaults: cannot read "},
      {kUserDefaults, Damage::kGarbage, "UserDefaults: cannot read "},
      {kDeviceSettings, Damage::kTruncated, "Device: cannot read "},
      {kDeviceSettings, Damage::kGarbage, "Device: cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + damageName(c.how));
    fs::remove_all(app.deviceFolder());
    fs::copy(pristine, app.deviceFolder(), fs::copy_options::recursive);
    const std::string path = app.deviceFolder() + "/" + c.file;
    damage(path, c.how);

    const AppRunResult result = app.play(script, 60);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> transcript = app.transcript();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "at-once f_getCurrentLanguage \"en-US\""),
              transcript.end())
        << "the script did not run to its end";

    // The line that names the file, on the standard error or, once the SDK moved that, in its log.
    bool named = false;
    std::istringstream lines(result.err + app.sdkLog());
    for (std::string line; c.logLine != nullptr && !named && std::getline(lines, line);) {
      named = line.starts_with(c.logLine) && line.find(path) != std::string::npos;
    }
    if (c.logLine != nullptr) {
      EXPECT_TRUE(named) << "no line \"" << c.logLine << "...\" naming " << path << "\n" << result.err << app.sdkLog();
    }

    const StoredState after = StoredState::read(app.deviceFolder(), app.folder() + "/scratch");
    const std::string_view damaged = c.logLine != nullptr ? c.file : "";
    if (damaged != kCache) {
      EXPECT_EQ(after.token, before.token);
      EXPECT_EQ(after.userId, before.userId);
      const std::vector<Value> messages = app.messages();
      const auto autoLogin = std::find_if(messages.begin(), messages.end(),
                                          [](const Value& message) { return message["type"].integerValue() == 1005; });
      ASSERT_NE(autoLogin, messages.end());
      EXPECT_TRUE((*autoLogin)["success"].boolValue()) << autoLogin->describe();
      EXPECT_EQ(platform::json::parse((*autoLogin)["result"].textOr())["user_id"], before.userId);
    }
    if (damaged != kKeychain) {
      EXPECT_EQ(after.keychainItems, before.keychainItems);
    }
    if (damaged != kUserDefaults) {
      EXPECT_EQ(after.country, before.country);
    }
    if (damaged != kDeviceSettings) {
      EXPECT_EQ(after.settings, before.settings);
    }
  }
}

}  // namespace
