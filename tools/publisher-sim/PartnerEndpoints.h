#pragma once
// The regional partner's profile API, which the partner runs apart from the publisher: GET
// "/api/v1/user/profile/<account>/check" with "Authorization: Bearer <tavrin_access_token>"
// answers {"code": 0, "msg": "ok", "data": {"is_complete": "1" or "0"}}; a missing or wrong
// token gets HTTP 401. Every profile is incomplete until POST /_sim/partner/profile
// {"account_id", "is_complete"} (loopback only) sets it.
// Thread-safety: the profiles are guarded by a mutex; requests may come on any thread.

#include <map>
#include <string>

#include "platform/base/Mutex.h"
#include "tools/publisher-sim/SimConfig.h"
#include "tools/publisher-sim/SimServer.h"

class PartnerEndpoints {
 public:
  explicit PartnerEndpoints(const SimConfig& config) : config_(config) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer check(const httplib::Request& request);
  SimAnswer setProfile(const httplib::Request& request);

  const SimConfig& config_;
  platform::Mutex mutex_;
  std::map<std::string, std::string> completeByAccount_ GUARDED_BY(mutex_);
};
