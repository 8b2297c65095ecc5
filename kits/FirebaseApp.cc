/*
 * Holds the state of a simulated analytics client behind one mutex. configure() moves it once from
 * unconfigured to configured, and logEvent() looks at that flag before it asks the device for a
 * scripted failure. Both report errors through failLocked(), which records the call and then
 * throws. Records are written with mutex_ still held, so their order matches the order of the
 * state changes.
 */
#include "kits/FirebaseApp.h"

#include <stdexcept>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"

namespace kits {

FirebaseApp& FirebaseApp::shared() {
  static platform::NoDestructor<FirebaseApp> app([] { return FirebaseApp(); });
  return *app;
}

FirebaseApp::FirebaseApp() : recorder_("firebase") {}

void FirebaseApp::failLocked(std::string_view call, platform::Dictionary arguments,
                             const std::string& reason) const {
  // The dictionary is this function's own copy, so adding the reason leaves the caller's
  // untouched. The caller's lock is released as the exception unwinds it.
  arguments.set("error", reason);
  recorder_.record(call, arguments);
  throw std::runtime_error(reason);
}

void FirebaseApp::setCrashCollectionEnabled(bool enabled) {
  platform::MutexLock lock(mutex_);
  crashCollectionEnabled_ = enabled;
  recorder_.record("setCrashCollectionEnabled", {{"enabled", enabled}});
}

void FirebaseApp::configure() {
  platform::MutexLock lock(mutex_);
  if (configured_) failLocked("configure", {}, "the default app has already been configured");
  std::optional<std::string> path = platform::Bundle::main().pathForResource(
      kServicePropertyListName, kServicePropertyListType);
  if (!path) {
    failLocked("configure", {},
               "no " + std::string(kServicePropertyListName) + "." +
                   std::string(kServicePropertyListType) + " in the main bundle");
  }
  std::string error;
  platform::Value list = platform::plist::readFile(*path, &error);
  if (!list.isDictionary()) {
    failLocked("configure", {{"servicePropertyList", *path}},
               "the service property list does not read as a dictionary" +
                   (error.empty() ? std::string() : ": " + error));
  }
  // Set only once the list has been read as a dictionary: a failed configure() leaves the client
  // unconfigured, and a later call may try again.
  configured_ = true;
  options_ = std::move(*list.dictionary());
  recorder_.record("configure", {{"servicePropertyList", *path}});
}

void FirebaseApp::logEvent(const platform::Value& event, const platform::Dictionary& parameters) {
  platform::MutexLock lock(mutex_);
  platform::Dictionary arguments{{"event", event}, {"parameters", parameters}};
  if (!configured_) {
    arguments.set("ignored", "not configured");
    recorder_.record("logEvent", arguments);
    return;
  }
  platform::Value failure = platform::Device::current().setting("firebaseEventFailure");
  // failLocked() does not return, so the moved-from arguments never reach the record below.
  if (failure.isText()) failLocked("logEvent", std::move(arguments), *failure.text());
  recorder_.record("logEvent", arguments);
}

bool FirebaseApp::isCrashCollectionEnabled() const {
  platform::MutexLock lock(mutex_);
  return crashCollectionEnabled_;
}

bool FirebaseApp::isConfigured() const {
  platform::MutexLock lock(mutex_);
  return configured_;
}

platform::Dictionary FirebaseApp::options() const {
  platform::MutexLock lock(mutex_);
  // The copy is made before the lock is released.
  return options_;
}

void FirebaseApp::resetForTesting() {
  platform::MutexLock lock(mutex_);
  crashCollectionEnabled_ = false;
  configured_ = false;
  options_.clear();
}

}  // namespace kits
