#include "tools/publisher-sim/PartnerEndpoints.h"

#include "platform/base/Mutex.h"
#include "platform/codec/Json.h"

void PartnerEndpoints::registerOn(SimServer& server) {
  // The partner's API is no publisher path: it is signed with its bearer token, not a sign.
  server.admin("GET", R"(/api/v1/user/profile/([^/]+)/check)",
               [this](const httplib::Request& r) { return check(r); });
  server.admin("POST", "/_sim/partner/profile",
               [this](const httplib::Request& r) { return setProfile(r); });
}

SimAnswer PartnerEndpoints::check(const httplib::Request& request) {
  if (config_.partnerToken.empty() ||
      request.get_header_value("Authorization") != "Bearer " + config_.partnerToken) {
    return SimAnswer{{{"code", 401}, {"msg", "unauthorized"}}, 401};
  }
  const std::string account = request.matches[1];
  std::string complete = "0";
  {
    platform::MutexLock lock(mutex_);
    if (auto found = completeByAccount_.find(account); found != completeByAccount_.end()) {
      complete = found->second;
    }
  }
  return SimAnswer{
      {{"code", 0}, {"msg", "ok"}, {"data", platform::Dictionary{{"is_complete", complete}}}}};
}

SimAnswer PartnerEndpoints::setProfile(const httplib::Request& request) {
  const platform::Value body = platform::json::parse(request.body);
  const std::string* account = body["account_id"].text();
  const std::string* complete = body["is_complete"].text();
  if (account == nullptr || account->empty() || complete == nullptr) {
    return SimAnswer::failure(400, "needs texts \"account_id\" and \"is_complete\"");
  }
  platform::MutexLock lock(mutex_);
  completeByAccount_[*account] = *complete;
  return SimAnswer::ok({});
}
