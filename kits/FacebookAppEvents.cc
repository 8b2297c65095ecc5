/*
 * Keeps one app-events user id for the process and adds it to the records of activations, events
 * and purchases through recordLocked(). Storing an id and recording it share one hold of mutex_,
 * so the records follow the order in which ids took effect.
 */
#include "kits/FacebookAppEvents.h"

#include "kits/FacebookKit.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace kits {

FacebookAppEvents& FacebookAppEvents::shared() {
  static platform::NoDestructor<FacebookAppEvents> events([] { return FacebookAppEvents(); });
  return *events;
}

FacebookAppEvents::FacebookAppEvents() : recorder_(std::string(kFacebookKitName)) {}

// Takes `arguments` by value so the id goes into a private copy: after setUserID("42"),
// activateApp() records {"userID": "42"}.
void FacebookAppEvents::recordLocked(std::string_view call, platform::Dictionary arguments) const {
  if (!userID_.empty()) arguments.set("userID", userID_);
  recorder_.record(call, arguments);
}

void FacebookAppEvents::setUserID(const std::string& userID) {
  platform::MutexLock lock(mutex_);
  userID_ = userID;
  // Bypasses recordLocked(), which skips an empty id, so clearing the id is recorded too.
  recorder_.record("setUserID", {{"userID", userID}});
}

std::string FacebookAppEvents::userID() const {
  platform::MutexLock lock(mutex_);
  return userID_;
}

void FacebookAppEvents::activateApp() {
  platform::MutexLock lock(mutex_);
  recordLocked("activateApp", {});
}

void FacebookAppEvents::logEvent(const platform::Value& event,
                                 const platform::Dictionary& parameters) {
  platform::MutexLock lock(mutex_);
  // The parameters stay nested, so one named "userID" cannot clash with the id added beside them.
  recordLocked("logEvent", {{"event", event}, {"parameters", parameters}});
}

void FacebookAppEvents::logPurchase(double amount, const platform::Value& currency,
                                    const platform::Dictionary& parameters) {
  platform::MutexLock lock(mutex_);
  recordLocked("logPurchase",
               {{"amount", amount}, {"currency", currency}, {"parameters", parameters}});
}

void FacebookAppEvents::resetForTesting() {
  platform::MutexLock lock(mutex_);
  userID_.clear();
}

}  // namespace kits
