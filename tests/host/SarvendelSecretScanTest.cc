// The secret scan: the demo's two launches with the SDK's logging and trace logging on, every
// secret-bearing configuration entry and every outside identity's credential set to a value of
// its own, and every outside identity signing in once. None of these values, nor a login or
// account token the simulator issued, may end up in a file of the device (the SDK's log files
// and the kits' records included), a trace report or order the simulator kept, or a line the
// app wrote to its standard output or error. The values travel in requests to the servers,
// which is where they belong; the scan is of what was stored and logged.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/SarvendelConsole.h"
#include "host/ZQSDK_Entry.h"
#include "platform/base/Base64.h"
#include "platform/base/NoDestructor.h"
#include "platform/codec/Json.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"
#include "tests/support/PublisherSim.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

// Letters and digits only, so that percent-encoding, JSON and property lists keep them as they
// are; long enough that every Base64 spelling of them is distinctive too.
constexpr char kAppSecret[] = "ScanAppSecret4f1d9c2b7e";
constexpr char kIpSecret[] = "ScanIpSecret8a3e5d1f6c";
constexpr char kSignPrefix[] = "ScanSignPrefix2c7b9e4a";

// The configuration entries set over the app's: the secret-bearing ones (kSecretConfigKeys) and
// what their services need besides to start.
const Dictionary& secretConfiguration() {
  static const platform::NoDestructor<Dictionary> entries(Dictionary{
      {"app_secret", kAppSecret},
      {"ip_secret", kIpSecret},
      {"sign_prefix", kSignPrefix},
      {"twitter_app_id", "scan-twitter-app"},
      {"twitter_app_secret", "ScanTwitterAppSecret5e2a8d"},
      {"vkAppId", "7001"},
      {"aihelp_apiKey", "ScanAihelpApiKey9d4c1b7f"},
      {"aihelp_domain", "scan.aihelp.invalid"},
      {"aihelp_appid", "scan-aihelp-app"},
      {"AppsFlyerDevKey", "ScanAppsFlyerDevKey3b8f6a"},
      {"AppsFlyerAppID", "id0000000001"},
      {"jgpush_app_token", "ScanJgpushAppToken6f1e3c9a"},
      {"tavrin_access_token", "ScanTavrinAccessToken2d9a7b"},
  });
  return *entries;
}

constexpr const char* kSecretConfigKeys[] = {"app_secret",    "ip_secret",          "twitter_app_secret",
                                             "aihelp_apiKey", "AppsFlyerDevKey",    "jgpush_app_token",
                                             "sign_prefix",   "tavrin_access_token"};

// The device settings the sign-in stand-ins answer from, and the credentials in them.
struct OutsideCredential {
  const char* setting;
  const char* key;
  const char* value;
};
constexpr OutsideCredential kOutsideCredentials[] = {
    {"facebookLogin", "accessToken", "ScanFacebookAccessToken7c2e9f"},
    {"facebookLogin", "authenticationToken", "ScanFacebookAuthnToken4a8d1b"},
    {"vkStoredLogin", "access_token", "ScanVkStoredAccessToken1f6b3e"},
    {"vkAuthorization", "access_token", "ScanVkAuthorizedToken8e3c5a"},
    {"twitterLogin", "authToken", "ScanTwitterAuthToken5b9f2d"},
    {"twitterLogin", "authTokenSecret", "ScanTwitterTokenSecret3d7a1c"},
    {"lineLogin", "accessToken", "ScanLineAccessToken9a4e6f"},
    {"appleSignIn", "identityToken", "ScanAppleIdentityToken2f8c4b"},
    {"appleSignIn", "authorizationCode", "ScanAppleAuthorizationCode6e1d9a"},
    {"gameCenter", "signature", "ScanGameCenterSignature4c7f2e"},
    {"gameCenter", "salt", "ScanGameCenterSalt8b2d6f1a"},
};

Dictionary outsideIdentities() {
  Dictionary settings{
      {"facebookLogin", Dictionary{{"userID", "fb-scan-user"}}},
      {"vkStoredLogin", Dictionary{{"user_id", "vk-scan-user"}}},
      {"vkAuthorization", Dictionary{{"user_id", "vk-scan-user"}}},
      {"twitterLogin", Dictionary{{"userID", "tw-scan-user"}, {"userName", "scanner"}}},
      {"lineLogin", Dictionary{{"userID", "line-scan-user"}, {"displayName", "Scanner"}}},
      {"appleSignIn", Dictionary{{"user", "apple-scan-user"}, {"email", "scan@example.invalid"}}},
      {"gameCenter", Dictionary{{"playerID", "G:scan-player"},
                                {"publicKeyUrl", "https://gc.example.invalid/key"},
                                {"timestamp", 1700000000000}}},
  };
  for (const OutsideCredential& credential : kOutsideCredentials) {
    settings.find(credential.setting)->dictionary()->set(credential.key, credential.value);
  }
  return settings;
}

// After the demo's first launch: every outside identity signs in (VK twice: with the login the
// kit kept, then, signed out of VK, with a fresh authorization), the support kit starts with its
// key, and the regional partner is asked with its access token.
constexpr char kOutsideSignIns[] = R"(
{"call": "f_login", "params": {"type": "2"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_login", "params": {"type": "3"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_accountLogout", "params": {"type": "3"}}
{"waitFor": 1006, "timeout": 15}
{"call": "f_login", "params": {"type": "3"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_login", "params": {"type": "5"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_login", "params": {"type": "7"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_login", "params": {"type": "16"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_login", "params": {"type": "17"}}
{"waitFor": 1000, "timeout": 15}
{"call": "f_AIHelp_init"}
{"call": "f_tavrinRealName", "params": {"json": "{\"accountId\":\"100001\",\"server_id\":\"1\",\"server_name\":\"One\",\"character_id\":\"hero-1\",\"character_name\":\"Hero\"}"}}
{"waitFor": 4301, "timeout": 15}
)";
constexpr int kOutsideSignInCount = 7;

// Runs the app as its program entry does, in a child of this test process, with the facade's
// two log switches on from the start: the host has no way to switch them on (nothing in the
// system calls them), so the test turns them on where a game integration would.
AppRunResult playWithLogsOn(const SarvendelAppRun& app, const std::string& script, const std::string& name) {
  const std::string outPath = app.folder() + "/" + name + ".out", errPath = app.folder() + "/" + name + ".err";
  std::fflush(nullptr);  // nothing of this process's buffers may reach the child's files
  const pid_t child = ::fork();
  if (child == 0) {
    const auto redirect = [](int descriptor, const std::string& path, int flags) {
      const int file = ::open(path.c_str(), flags, 0600);
      if (file < 0 || ::dup2(file, descriptor) < 0) std::_Exit(120);
      ::close(file);
    };
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, outPath, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(STDERR_FILENO, errPath, O_WRONLY | O_CREAT | O_TRUNC);
    ZQPublicSDK::setSDKLog(true);
    ZQPublicSDK::setSDKTraceLog(true);
    platform::Bundle::setMainPathForTesting(app.appPath());
    SarvendelConsole::keepStandardError();
    platform::Device::open(app.deviceFolder());
    std::vector<std::string> texts{
        app.appPath() + "/Sarvendel", "--device", app.deviceFolder(), "--game-script", script, "--transcript",
        app.transcriptPath()};
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int status = ZQSDK_Entry::main(static_cast<int>(texts.size()), argv.data());
    std::fflush(nullptr);
    std::_Exit(status);
  }
  if (child < 0) return {};
  AppRunResult result = SarvendelAppRun::wait(child, 120);
  result.out = fileContents(outPath);
  result.err = fileContents(errPath);
  return result;
}

// The spellings under which `value` would be found: as it is, and inside Base64 text at each of
// the three alignments (the characters that do not depend on the bytes around it).
std::vector<std::string> spellings(const std::string& value) {
  std::vector<std::string> found{value};
  for (size_t shift = 0; shift < 3; ++shift) {
    const std::string encoded = platform::base64Encode(std::string(shift, '\0') + value);
    const size_t total = shift + value.size();
    const size_t end = total / 3 * 4;  // whole groups of the value's bytes alone
    const size_t begin = shift == 0 ? 0 : 4;
    if (end > begin + 8) found.push_back(encoded.substr(begin, end - begin));
  }
  return found;
}

struct Secret {
  std::string what;
  std::string value;
};

struct Haystack {
  std::string name;
  std::string bytes;
};

// The first spelling of `secret` found in `haystack`, or "".
std::string foundSpelling(const Haystack& haystack, const Secret& secret) {
  for (const std::string& spelling : spellings(secret.value)) {
    if (haystack.bytes.find(spelling) != std::string::npos) return spelling;
  }
  return "";
}

void expectAbsent(const std::vector<Haystack>& haystacks, const std::vector<Secret>& secrets) {
  for (const Haystack& haystack : haystacks) {
    for (const Secret& secret : secrets) {
      const std::string spelling = foundSpelling(haystack, secret);
      EXPECT_TRUE(spelling.empty()) << secret.what << " (\"" << secret.value << "\", as \"" << spelling << "\") is in "
                                    << haystack.name;
    }
  }
}

// The rows of the SDK's cache database, read from a copy (its journal included) so that the
// device's files stay as the app left them.
std::vector<std::pair<std::string, std::string>> cacheRows(const std::string& database, const std::string& scratch) {
  fs::create_directories(scratch);
  const std::string copy = scratch + "/ZQCache.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    if (fs::exists(database + suffix, ec))
      fs::copy_file(database + suffix, copy + suffix, fs::copy_options::overwrite_existing);
  }
  std::vector<std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const auto* value = static_cast<const char*>(sqlite3_column_blob(statement, 1));
      rows.emplace_back(std::string(key, sqlite3_column_bytes(statement, 0)),
                        std::string(value != nullptr ? value : "", sqlite3_column_bytes(statement, 1)));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// The texts of `key` in the JSON results of the messages of `type`.
std::vector<std::string> resultTexts(const std::vector<Value>& messages, int64_t type, const std::string& key) {
  std::vector<std::string> texts;
  for (const Value& message : messages) {
    if (message["type"].integerValue() != type) continue;
    const std::string text = platform::json::parse(message["result"].textOr())[key].textOr();
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

TEST(SarvendelSecretScanTest, NoSecretIsStoredOrLoggedInTheDemoLaunches) {
  PublisherSimOptions options = SarvendelAppRun::simOptions();
  options.extraConfig.set("app_secret", kAppSecret);
  options.extraConfig.set("ip_secret", kIpSecret);
  options.extraConfig.set("sign_prefix", kSignPrefix);
  PublisherSim sim(options);
  SarvendelAppRun app(&sim);

  const std::string configPath = app.appPath() + "/ZQResource.bundle/config/ZQPublicSDKConfig.plist";
  Value config = platform::plist::readFile(configPath);
  ASSERT_TRUE(config.isDictionary());
  for (const auto& [key, value] : secretConfiguration()) config.dictionary()->set(key, value);
  config.dictionary()->set("tavrin_web_origin", sim.baseUrl());
  ASSERT_TRUE(platform::plist::writeFile(configPath, config, platform::plist::Format::kXml));
  for (const auto& [key, value] : outsideIdentities()) app.setDeviceSetting(key, value);
  app.setDeviceSetting("installedApps", platform::Array{"vkauthorize", "twitterauth"});
  sim.armFault(Dictionary{
      {"path", "/api/recharge/notify/apple"}, {"mode", "code"}, {"code", 500}, {"count", 1}, {"handled", true}});

  const std::string firstScript = app.writeScript(
      "first.jsonl", fileContents(SARVENDEL_SOURCE_DIR "/resources/demo/first-launch.jsonl") + kOutsideSignIns);
  const AppRunResult first = playWithLogsOn(app, firstScript, "first");
  ASSERT_EQ(first.status, 0) << first.err << app.sdkLog();
  const std::vector<Value> firstMessages = app.messages();
  const AppRunResult second = playWithLogsOn(app, SARVENDEL_SOURCE_DIR "/resources/demo/second-launch.jsonl", "second");
  ASSERT_EQ(second.status, 0) << second.err << app.sdkLog();
  const std::vector<Value> secondMessages = app.messages();

  // The launches did what the scan relies on: request lines logged, trace requests among them,
  // every sign-in through to the server, the automatic login with the stored token.
  const std::string sdkLog = app.sdkLog();
  EXPECT_NE(sdkLog.find("postDic"), std::string::npos) << "the SDK logged no request";
  EXPECT_NE(sdkLog.find("/api/game_trace/"), std::string::npos) << "the SDK logged no trace request";
  const std::vector<std::string> accountTokens = resultTexts(firstMessages, 1000, "account_token");
  EXPECT_EQ(accountTokens.size(), 1u + kOutsideSignInCount) << "a sign-in failed";
  std::vector<std::string> loginTokens = resultTexts(firstMessages, 1003, "token");
  ASSERT_FALSE(loginTokens.empty()) << "the account login gave no token to scan for";
  const std::vector<std::string> autoLoginTokens = resultTexts(secondMessages, 1005, "token");
  ASSERT_FALSE(autoLoginTokens.empty()) << "the automatic login failed";
  loginTokens.insert(loginTokens.end(), autoLoginTokens.begin(), autoLoginTokens.end());

  std::vector<Secret> secrets;  // found nowhere
  for (const char* key : kSecretConfigKeys) {
    secrets.push_back({std::string("configuration \"") + key + "\"", secretConfiguration().get(key).textOr()});
  }
  std::vector<Secret> credentials;  // found nowhere but in device.plist, where the stand-ins read them
  for (const OutsideCredential& credential : kOutsideCredentials) {
    credentials.push_back({std::string(credential.setting) + " " + credential.key, credential.value});
  }
  std::vector<Secret> tokens;  // found nowhere but in the SDK's login-token entry of its cache
  for (const std::string& token : loginTokens) tokens.push_back({"login token", token});
  for (const std::string& token : accountTokens) tokens.push_back({"account token", token});

  // Every file of the device, binary ones too, and what the simulator kept and the app printed.
  const std::string cacheDatabase = app.deviceFolder() + "/Library/Caches/ZQCache.sqlite";
  std::vector<Haystack> everywhere, notSettings, notCache;
  for (const auto& entry : fs::recursive_directory_iterator(app.deviceFolder())) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    const Haystack file{path.substr(app.deviceFolder().size() + 1), fileContents(path)};
    everywhere.push_back(file);
    if (file.name != "device.plist") notSettings.push_back(file);
    // The SDK's persisted state legitimately holds the login token, in the cache entry
    // "ZQCache_tokenKey"; the cache database and its journal are checked entry by entry below,
    // so that exactly that entry is left out of the token check.
    if (path != cacheDatabase && path != cacheDatabase + "-wal" && path != cacheDatabase + "-shm") {
      notCache.push_back(file);
    }
  }
  const std::vector<Haystack> outside{
      {"the simulator's trace reports", platform::json::writeCompact(Value(sim.traces())).value_or("")},
      {"the simulator's orders", platform::json::writeCompact(Value(sim.orders())).value_or("")},
      {"the first launch's standard output", first.out},
      {"the first launch's standard error", first.err},
      {"the second launch's standard output", second.out},
      {"the second launch's standard error", second.err},
  };
  EXPECT_NE(outside[0].bytes.find("sdk_step_report"), std::string::npos) << "no trace report to scan";
  for (std::vector<Haystack>* haystacks : {&everywhere, &notSettings, &notCache}) {
    haystacks->insert(haystacks->end(), outside.begin(), outside.end());
  }
  expectAbsent(everywhere, secrets);
  expectAbsent(notSettings, credentials);
  expectAbsent(notCache, tokens);

  std::vector<Haystack> cacheEntries;
  std::optional<Haystack> tokenEntry;
  for (const auto& [key, value] : cacheRows(cacheDatabase, app.folder() + "/cache-copy")) {
    Haystack row{"the cache entry \"" + key + "\"", key + '\n' + value};
    if (key == "ZQCache_tokenKey") {
      tokenEntry = std::move(row);
    } else {
      cacheEntries.push_back(std::move(row));
    }
  }
  expectAbsent(cacheEntries, tokens);

  // The scan finds what is there: the stored login token in its entry, the credentials in the
  // stand-ins' settings.
  ASSERT_TRUE(tokenEntry.has_value()) << "the cache holds no login token";
  EXPECT_FALSE(foundSpelling(*tokenEntry, {"login token", loginTokens.back()}).empty());
  const Haystack settings{"device.plist", fileContents(app.deviceFolder() + "/device.plist")};
  for (const Secret& credential : credentials)
    EXPECT_FALSE(foundSpelling(settings, credential).empty()) << credential.what;
}

}  // namespace
