/*
 * Collects the names of empty settings and logs them in one line per service, using a process-wide
 * set of services already reported.
 */
#include "sdk/core/ZQMissingSettingLog.h"

#include <set>

#include "platform/base/Mutex.h"
#include "platform/base/SystemLog.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

struct Reported {
  platform::Mutex mutex;
  std::set<std::string, std::less<>> services GUARDED_BY(mutex);
};

Reported& reported() {
  static Reported* const instance = new Reported();  // lives for the process
  return *instance;
}

}  // namespace

void ZQMissingSettingLog::report(std::string_view service, const platform::Value& config,
                                 std::initializer_list<const char*> keys) {
  std::string missing;
  for (const char* key : keys) {
    if (!ZQSDK_Tool::isEmpty(config[key])) continue;
    missing += (missing.empty() ? "\"" : ", \"") + std::string(key) + "\"";
  }
  // A complete configuration leaves no mark, so a later gap is still reported.
  if (missing.empty()) return;
  {
    Reported& state = reported();
    platform::MutexLock lock(state.mutex);
    // emplace() tests and marks in one step under the lock, so of several racing threads one logs.
    if (!state.services.emplace(service).second) return;
  }
  platform::systemLog(std::string(service) + " stays off: the configuration has no " + missing);
}
