/*
 * Reads the signing values from the configuration in ZQCache. app() keeps its pair in one
 * process-wide object under a mutex, while tools() and signPrefix() keep nothing.
 */
#include "sdk/net/RequestCredentials.h"

#include <mutex>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "sdk/core/ZQCache.h"

namespace {

struct KeptApp {
  platform::Mutex mutex;
  RequestCredentials::Pair pair GUARDED_BY(mutex);
};

KeptApp& keptApp() {
  static platform::NoDestructor<KeptApp> kept;  // lives for the process
  return *kept;
}

RequestCredentials::Pair readPair(const char* idKey, const char* secretKey) {
  const platform::Value config = ZQCache::getConfigInfo();
  RequestCredentials::Pair pair;
  // A null entry leaves appId absent, which is the state app() tests to decide whether to read
  // again.
  if (!config[idKey].isNone()) pair.appId = config[idKey];
  pair.secret = config[secretKey].isNone() ? "" : config[secretKey].describe();
  return pair;
}

}  // namespace

RequestCredentials::Pair RequestCredentials::app() {
  KeptApp& kept = keptApp();
  platform::MutexLock lock(kept.mutex);
  // The read happens under the lock, so concurrent first callers share one result. Just the id is
  // tested: a pair found without a secret is kept with "".
  if (kept.pair.appId.isAbsent()) kept.pair = readPair("app_id", "app_secret");
  return kept.pair;
}

RequestCredentials::Pair RequestCredentials::tools() { return readPair("ip_app_id", "ip_secret"); }

std::string RequestCredentials::signPrefix() {
  const platform::Value prefix = ZQCache::getConfigInfo()["sign_prefix"];
  // An empty or non-text prefix counts as missing.
  if (const std::string* text = prefix.text(); text != nullptr && !text->empty()) return *text;
  platform::systemLog(
      "RequestData: the configuration has no \"sign_prefix\"; this request is signed without "
      "the prefix shared with the servers, which will refuse it");
  return "";
}

void RequestCredentials::resetForTesting() {
  KeptApp& kept = keptApp();
  platform::MutexLock lock(kept.mutex);
  // Makes the id absent again, so the next app() call reads the configuration.
  kept.pair = {};
}
