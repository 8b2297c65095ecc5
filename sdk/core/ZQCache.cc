/*
 * Finds the SDK's configuration in the application bundles and keeps values, the login token among
 * them, in a persistent store. The two halves share no state: getConfigInfo() remembers a
 * dictionary with the main bundle path it was found under, and getYY() holds the store with the
 * device folder it was opened for, each behind its own mutex. Reads and writes go through getYY(),
 * so a change of device takes effect on the next call. The token is an ordinary entry of that
 * store, so removeAllData() drops it too.
 */
#include "sdk/core/ZQCache.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/net/RequestData.h"

namespace {

constexpr char kStoreName[] = "ZQCache";
constexpr char kTokenKey[] = "ZQCache_tokenKey";
constexpr char kConfigName[] = "ZQPublicSDKConfig";
constexpr char kResourceBundleName[] = "ZQResource";

// Signing secrets (the servers' shared prefix among them), service keys and tokens.
constexpr std::string_view kSecretKeys[] = {
    "app_secret", "ip_secret", "twitter_app_secret", "aihelp_apiKey", "AppsFlyerDevKey",
    "jgpush_app_token", "sign_prefix", "tavrin_access_token",
};

// The dictionary in the property list at `path`; absent, with a log line, when the file holds
// anything else.
platform::Value readConfigFile(const std::string& path) {
  std::string error;
  platform::Value contents = platform::plist::readFile(path, &error);
  if (contents.isDictionary()) return contents;
  // A file can parse without an error and still hold an array or a text; `error` is then empty and
  // the line ends without the bracketed reason.
  platform::systemLog("ZQCache: the configuration " + path + " is no property list dictionary" +
                      (error.empty() ? std::string() : " (" + error + ")"));
  return {};
}

// The configuration of the resource bundle; absent when it has none that can be read.
platform::Value resourceBundleConfig() {
  const platform::Bundle& main = platform::Bundle::main();
  const std::string bundlePath =
      main.resourcePath() + platform::format("/%@.bundle", kResourceBundleName);
  std::optional<platform::Bundle> bundle = platform::Bundle::atPath(bundlePath);
  if (!bundle) return {};
  const std::string filePath = bundle->resourcePath() + "/config/" + kConfigName + ".plist";
  std::error_code ec;
  // A bundle without the file is an ordinary case, so it is tested first and falls through to the
  // main bundle without a log line. The error_code form keeps a file system error from throwing.
  if (!std::filesystem::exists(filePath, ec)) return {};
  platform::Value config = readConfigFile(filePath);
  if (config.isAbsent()) return {};
  platform::systemLog(
      platform::format("path:%@, %@, %@", filePath, bundle->resourcePath(), bundlePath));
  platform::systemLog(platform::format("%@, %@", ZQCache::configWithoutSecrets(config),
                                       bundle->description()));
  return config;
}

// The configuration at the top of the main bundle; absent when it has none that can be read.
platform::Value mainBundleConfig() {
  std::optional<std::string> path = platform::Bundle::main().pathForResource(kConfigName, "plist");
  return path ? readConfigFile(*path) : platform::Value();
}

}  // namespace

platform::Value ZQCache::getConfigInfo() {
  static platform::Mutex mutex;
  static platform::NoDestructor<std::string> rememberedBundle;
  static platform::NoDestructor<platform::Value> remembered;
  const std::string bundle = platform::Bundle::main().path();
  // Held through the file reads below, so callers arriving together wait for the first one and
  // then take its result.
  platform::MutexLock lock(mutex);
  if (!remembered->isAbsent() && *rememberedBundle == bundle) return *remembered;
  platform::Value config = resourceBundleConfig();
  // Also reached when the resource bundle has the file but it holds no dictionary.
  if (config.isAbsent()) config = mainBundleConfig();
  *rememberedBundle = bundle;
  *remembered = config;
  return config;
}

// Works on a mutable copy, so the caller's configuration keeps its secrets. A new secret setting
// has to be added to kSecretKeys, or it appears in the configuration's log line.
platform::Dictionary ZQCache::configWithoutSecrets(const platform::Value& config) {
  platform::Dictionary shown = ZQSDK_Tool::getMutDicWithDic(config);
  for (std::string_view key : kSecretKeys) shown.erase(key);
  return shown;
}

std::shared_ptr<platform::KeyValueStore> ZQCache::getYY() {
  static platform::Mutex mutex;
  static platform::NoDestructor<std::string> heldDevice;
  static platform::NoDestructor<std::shared_ptr<platform::KeyValueStore>> held;
  const std::string device = platform::Device::current().folder();
  platform::MutexLock lock(mutex);
  // The observers are added before the first open only. After a device switch `held` is already
  // set, so no second pair is added, and the existing ones look up whichever store is held when
  // the notification comes.
  if (!*held) {
    // The held store is never destroyed, so nothing would fold its journal into the database
    // file: a lost or damaged journal would take the login and unverified orders with it.
    auto checkpoint = [](const platform::Notification&) {
      std::shared_ptr<platform::KeyValueStore> store;
      {
        // The lock covers only the copy of the pointer. The checkpoint then runs outside it,
        // without blocking getYY(), and the copy keeps the store alive if a device switch replaces
        // `held` meanwhile.
        platform::MutexLock lock(mutex);
        store = *held;
      }
      store->checkpoint();
    };
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(platform::kApplicationDidEnterBackground, checkpoint);
    center.addObserver(platform::kApplicationWillTerminate, checkpoint);
  }
  if (!*held || *heldDevice != device) {
    *held = platform::KeyValueStore::open(kStoreName);
    *heldDevice = device;
  }
  return *held;
}

bool ZQCache::saveData(const platform::Value& object, const std::string& key) {
  return getYY()->set(key, object);
}

platform::Value ZQCache::dataForKey(const std::string& key) { return getYY()->get(key); }

bool ZQCache::boolForKey(const std::string& key) { return dataForKey(key).boolValue(); }

int32_t ZQCache::intForKey(const std::string& key) {
  // A bare cast would keep just the low 32 bits: a stored 3000000000 would come back as
  // -1294967296, while the clamp gives 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(longForKey(key),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int64_t ZQCache::longForKey(const std::string& key) { return dataForKey(key).integerValue(); }

double ZQCache::doubleForKey(const std::string& key) { return dataForKey(key).doubleValue(); }

void ZQCache::removeWithKey(const std::string& key) { getYY()->remove(key); }

void ZQCache::removeAllData() { getYY()->removeAll(); }

void ZQCache::saveToken(const std::string& token) {
  // Stored first, so that a successful write is already visible through getToken() when
  // changeToken() runs.
  saveData(token, kTokenKey);
  RequestData::changeToken(token);
}

platform::Value ZQCache::getToken() { return dataForKey(kTokenKey); }
