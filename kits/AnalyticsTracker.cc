/*
 * Holds the state of one shared event tracker and turns the calls that act on it into records; no
 * code here sends an event over a network. A call takes mutex_, checks started_, changes the
 * fields if it may, and passes its arguments to recordLocked, which adds ids or a reason and
 * writes the record. start() has to succeed first, since until then the other calls are recorded
 * as ignored and store nothing.
 */
#include "kits/AnalyticsTracker.h"

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace kits {

AnalyticsTracker& AnalyticsTracker::shared() {
  static platform::NoDestructor<AnalyticsTracker> tracker([] { return AnalyticsTracker(); });
  return *tracker;
}

AnalyticsTracker::AnalyticsTracker() : recorder_("analytics") {}

// Writes while the caller still holds mutex_, so the ids match the state at the call and the
// records keep the order of the calls. An empty `ignored` means the call took effect and adds no
// key. For example, after identify("d1") and login("a1") an event carries both ids; after logout()
// it carries only "d1".
void AnalyticsTracker::recordLocked(std::string_view call, platform::Dictionary arguments,
                                    bool withIds, std::string_view ignored) const {
  if (withIds) {
    if (!distinctId_.empty()) arguments.set("distinctId", distinctId_);
    if (!accountId_.empty()) arguments.set("accountId", accountId_);
  }
  if (!ignored.empty()) arguments.set("ignored", std::string(ignored));
  recorder_.record(call, arguments);
}

void AnalyticsTracker::start(const std::string& appId, const std::string& serverUrl,
                             const Config& config) {
  platform::MutexLock lock(mutex_);
  platform::Dictionary arguments{
      {"appId", appId}, {"serverUrl", serverUrl}, {"debugMode", config.debugMode}};
  // This check comes first, so a second start is reported as already started even when its app id
  // or address is bad, and the first settings stay in force.
  if (started_) return recordLocked("start", std::move(arguments), false, "already started");
  if (appId.empty()) return recordLocked("start", std::move(arguments), false, "no app id");
  // Events carry device and account ids: they leave the device only over TLS.
  if (!serverUrl.starts_with("https://")) {
    return recordLocked("start", std::move(arguments), false, "server URL is not https");
  }
  started_ = true;
  appId_ = appId;
  serverUrl_ = serverUrl;
  debugMode_ = config.debugMode;
  recordLocked("start", std::move(arguments), false);
}

void AnalyticsTracker::identify(const std::string& distinctId) {
  platform::MutexLock lock(mutex_);
  platform::Dictionary arguments{{"distinctId", distinctId}};
  if (!started_) return recordLocked("identify", std::move(arguments), false, "not started");
  // An empty id is stored as well, and later events then go without the "distinctId" key.
  distinctId_ = distinctId;
  recordLocked("identify", std::move(arguments), false);
}

void AnalyticsTracker::login(const std::string& accountId) {
  platform::MutexLock lock(mutex_);
  platform::Dictionary arguments{{"accountId", accountId}};
  if (!started_) return recordLocked("login", std::move(arguments), false, "not started");
  if (accountId.empty()) return recordLocked("login", std::move(arguments), false, "empty account id");
  accountId_ = accountId;
  recordLocked("login", std::move(arguments), false);
}

void AnalyticsTracker::logout() {
  platform::MutexLock lock(mutex_);
  if (!started_) return recordLocked("logout", {}, false, "not started");
  // distinctId_ stays, so events after a logout still name the device.
  accountId_.clear();
  recordLocked("logout", {}, false);
}

void AnalyticsTracker::track(const std::string& event, const platform::Dictionary& properties) {
  platform::MutexLock lock(mutex_);
  // started_ picks both the ids and the reason under one lock, so a record has either the ids or
  // "not started", never both.
  recordLocked("track", {{"event", event}, {"properties", properties}}, started_,
               started_ ? "" : "not started");
}

void AnalyticsTracker::setUserProperties(const platform::Dictionary& properties) {
  platform::MutexLock lock(mutex_);
  recordLocked("setUserProperties", {{"properties", properties}}, started_,
               started_ ? "" : "not started");
}

bool AnalyticsTracker::isStarted() const {
  platform::MutexLock lock(mutex_);
  return started_;
}

std::string AnalyticsTracker::appId() const {
  platform::MutexLock lock(mutex_);
  return appId_;
}

std::string AnalyticsTracker::serverUrl() const {
  platform::MutexLock lock(mutex_);
  return serverUrl_;
}

int AnalyticsTracker::debugMode() const {
  platform::MutexLock lock(mutex_);
  return debugMode_;
}

std::string AnalyticsTracker::distinctId() const {
  platform::MutexLock lock(mutex_);
  return distinctId_;
}

std::string AnalyticsTracker::accountId() const {
  platform::MutexLock lock(mutex_);
  return accountId_;
}

void AnalyticsTracker::resetForTesting() {
  platform::MutexLock lock(mutex_);
  started_ = false;
  appId_.clear();
  serverUrl_.clear();
  debugMode_ = 0;
  distinctId_.clear();
  accountId_.clear();
}

}  // namespace kits
