#pragma once
// Says in the system log that an outside service stays off because the configuration lacks its
// keys, once per service and process: the service is set up again at every activation, and a
// line each time would bury the rest of the log.
// Thread-safety: report() may be called from any thread.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ZQMissingSettingLog {
 public:
  ZQMissingSettingLog() = delete;

  // Logs "<service> stays off: the configuration has no "k1", "k2"" naming those of `keys` that
  // are empty in `config` (ZQSDK_Tool::isEmpty), the first time `service` lacks any.
  static void report(std::string_view service, const platform::Value& config,
                     std::initializer_list<const char*> keys);
};
