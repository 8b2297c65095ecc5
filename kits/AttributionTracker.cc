/*
 * Plays the part of an attribution service on the device: it holds the key, app id and flags under
 * mutex_, decides whether start() and logEvent() succeed, and records the calls. Both build an
 * optional error, from the tracker's own state first and the device settings second, and hand it
 * to finish(), which records it and posts the answer to the main loop. The setters must come
 * before start(), and a successful start() before logEvent(). deviceId() stands apart from this:
 * it works from a device setting or a file and needs no start.
 */
#include "kits/AttributionTracker.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/AtomicFile.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"

namespace kits {
namespace {

// An empty result means that no failure is scripted, and the callers then treat the call as
// successful.
std::optional<KitError> scriptedError(std::string_view setting) {
  return KitError::fromScript(std::string(AttributionTracker::kErrorDomain),
                              platform::Device::current().setting(setting));
}

// The clock's seconds become whole milliseconds, so 1700000000.25 gives "1700000000250" before the
// dash.
std::string makeDeviceId() {
  auto milliseconds = static_cast<long long>(platform::Clock::current().now() * 1000);
  std::mt19937_64 random(std::random_device{}());
  // The bounds are the smallest and largest 19-digit numbers, so the second part needs no padding.
  // The upper bound does not fit a signed 64-bit integer, hence the unsigned type.
  std::uniform_int_distribution<unsigned long long> digits(1000000000000000000ULL,
                                                           9999999999999999999ULL);
  return std::to_string(milliseconds) + "-" + std::to_string(digits(random));
}

}  // namespace

AttributionTracker& AttributionTracker::shared() {
  static platform::NoDestructor<AttributionTracker> tracker([] { return AttributionTracker(); });
  return *tracker;
}

AttributionTracker::AttributionTracker() : recorder_("attribution") {}

// start() and logEvent() call this with mutex_ held. Posting the completion instead of calling it
// here keeps the caller's code from running under that lock, so it may call the tracker again.
void AttributionTracker::finish(std::string_view call, platform::Dictionary arguments,
                                const std::optional<KitError>& error,
                                Completion completion) const {
  if (error) arguments.set("error", error->toDictionary());
  recorder_.record(call, arguments);
  if (!completion) return;
  platform::Dictionary answer;
  if (!error) answer.set("status", "ok");
  platform::MainLoop::main().post(
      [completion = std::move(completion), answer = std::move(answer), error] {
        completion(answer, error);
      });
}

void AttributionTracker::setDevKey(const std::string& devKey) {
  platform::MutexLock lock(mutex_);
  devKey_ = devKey;
  // Only the record is masked; devKey_ keeps the real key, and devKey() returns it.
  recorder_.record("setDevKey", {{"devKey", devKey.empty() ? "" : "<hidden>"}});
}

void AttributionTracker::setAppId(const std::string& appId) {
  platform::MutexLock lock(mutex_);
  appId_ = appId;
  recorder_.record("setAppId", {{"appId", appId}});
}

void AttributionTracker::setDebug(bool enabled) {
  platform::MutexLock lock(mutex_);
  debug_ = enabled;
  recorder_.record("setDebug", {{"enabled", enabled}});
}

void AttributionTracker::start(Completion completion) {
  platform::MutexLock lock(mutex_);
  std::optional<KitError> error;
  // Missing settings win over a scripted error, which is looked up only once both are present.
  if (devKey_.empty() || appId_.empty()) {
    error = KitError{std::string(kErrorDomain), kErrorNotConfigured,
                     "developer key and app id must be set before start"};
  } else {
    error = scriptedError("attributionStartError");
  }
  // Nothing sets started_ back to false on an error, so a start that fails after a successful one
  // leaves the tracker started.
  if (!error) started_ = true;
  finish("start", {{"appId", appId_}, {"debug", debug_}}, error, std::move(completion));
}

void AttributionTracker::logEvent(const platform::Value& event, const platform::Dictionary& values,
                                  Completion completion) {
  platform::MutexLock lock(mutex_);
  std::optional<KitError> error;
  if (!started_) {
    error = KitError{std::string(kErrorDomain), kErrorNotStarted, "the tracker is not started"};
  } else {
    error = scriptedError("attributionEventError");
  }
  finish("logEvent", {{"event", event}, {"values", values}}, error, std::move(completion));
}

void AttributionTracker::handleOpenURL(const platform::Url& url,
                                       const platform::Dictionary& options) {
  platform::MutexLock lock(mutex_);
  recorder_.record("handleOpenURL", {{"url", url.text}, {"options", options}});
}

std::string AttributionTracker::deviceId() const {
  const platform::Device& device = platform::Device::current();
  platform::Value scripted = device.setting("attributionDeviceId");
  // A scripted id is returned without touching the file, so an id kept earlier comes back once the
  // setting is gone.
  if (scripted.isText() && !scripted.text()->empty()) return *scripted.text();

  // Held from the read to the write, so two threads asking for the first time cannot each make an
  // id.
  platform::MutexLock lock(mutex_);
  std::filesystem::path file = std::filesystem::path(device.folder()) / "kits" /
                               "attribution-device-id";
  std::string id;
  // getline drops the newline written below. A missing file or an empty first line falls through
  // to making a new id.
  if (std::ifstream in(file); in && std::getline(in, id) && !id.empty()) return id;
  id = makeDeviceId();
  // Written whole under another name and renamed, so a reader never sees half an id.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!platform::writeFileAtomically(file.string(), id + '\n', 0644,
                                     platform::FileDurability::kAtomic, nullptr)) {
    platform::systemLog("AttributionTracker: cannot keep the device id in " + file.string());
  }
  // Also reached when the write failed: the caller gets the id, but it is kept nowhere, so a later
  // call that finds no file makes another.
  return id;
}

bool AttributionTracker::isStarted() const {
  platform::MutexLock lock(mutex_);
  return started_;
}

std::string AttributionTracker::devKey() const {
  platform::MutexLock lock(mutex_);
  return devKey_;
}

std::string AttributionTracker::appId() const {
  platform::MutexLock lock(mutex_);
  return appId_;
}

bool AttributionTracker::isDebug() const {
  platform::MutexLock lock(mutex_);
  return debug_;
}

void AttributionTracker::resetForTesting() {
  platform::MutexLock lock(mutex_);
  devKey_.clear();
  appId_.clear();
  debug_ = false;
  started_ = false;
}

}  // namespace kits
