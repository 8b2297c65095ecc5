/*
 * Holds the kit's launch flag and three settings for the process and records the calls that change
 * them. The setters funnel through setSwitch(), while the getters read under the same mutex_. No
 * call here waits for the launch: settings can be changed before didFinishLaunching().
 */
#include "kits/FacebookKit.h"

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace kits {

FacebookKit& FacebookKit::shared() {
  // The constructor is private, so the lambda, which has this member function's access, builds the
  // instance.
  static platform::NoDestructor<FacebookKit> kit([] { return FacebookKit(); });
  return *kit;
}

FacebookKit::FacebookKit() : recorder_(std::string(kFacebookKitName)) {}

void FacebookKit::didFinishLaunching(const platform::Dictionary& launchOptions) {
  platform::MutexLock lock(mutex_);
  launched_ = true;
  recorder_.record("didFinishLaunching", {{"launchOptions", launchOptions}});
}

bool FacebookKit::openURL(const platform::Url& url, const platform::Dictionary& options) {
  bool handled = url.text.starts_with("fb");
  recorder_.record("openURL", {{"url", url.text}, {"options", options}, {"handled", handled}});
  return handled;
}

// The member pointer picks the flag, so one body serves the three setters. Recording before the
// lock is released keeps the last record in step with the stored value; setting an unchanged value
// is recorded again.
void FacebookKit::setSwitch(bool FacebookKit::*field, std::string_view call, bool enabled) {
  platform::MutexLock lock(mutex_);
  this->*field = enabled;
  recorder_.record(call, {{"enabled", enabled}});
}

void FacebookKit::setAdvertiserTrackingEnabled(bool enabled) {
  setSwitch(&FacebookKit::advertiserTrackingEnabled_, "setAdvertiserTrackingEnabled", enabled);
}

void FacebookKit::setAutoLogAppEventsEnabled(bool enabled) {
  setSwitch(&FacebookKit::autoLogAppEventsEnabled_, "setAutoLogAppEventsEnabled", enabled);
}

void FacebookKit::setAdvertiserIDCollectionEnabled(bool enabled) {
  setSwitch(&FacebookKit::advertiserIDCollectionEnabled_, "setAdvertiserIDCollectionEnabled",
            enabled);
}

bool FacebookKit::isLaunched() const {
  platform::MutexLock lock(mutex_);
  return launched_;
}

bool FacebookKit::isAdvertiserTrackingEnabled() const {
  platform::MutexLock lock(mutex_);
  return advertiserTrackingEnabled_;
}

bool FacebookKit::isAutoLogAppEventsEnabled() const {
  platform::MutexLock lock(mutex_);
  return autoLogAppEventsEnabled_;
}

bool FacebookKit::isAdvertiserIDCollectionEnabled() const {
  platform::MutexLock lock(mutex_);
  return advertiserIDCollectionEnabled_;
}

void FacebookKit::resetForTesting() {
  platform::MutexLock lock(mutex_);
  launched_ = false;
  advertiserTrackingEnabled_ = false;
  autoLogAppEventsEnabled_ = false;
  advertiserIDCollectionEnabled_ = false;
}

}  // namespace kits
