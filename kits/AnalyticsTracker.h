#pragma once
// AnalyticsTracker: stand-in for the analytics event tracker. A project on the maker's analytics
// receiver gets the app's events, each tagged with the device's distinct id and, while an
// account is logged in, its account id.
//
// Contract:
// - start() takes the project's app id and the receiver's address from the caller (they are
//   settings of the app's configuration, never built in). The first start with a non-empty app
//   id and an "https://" address starts the tracker; any other start changes nothing.
// - Before the tracker has started, identify(), login(), logout(), track() and
//   setUserProperties() change nothing, as the tracker has no instance yet.
// - Every call is recorded, in the order made, in <device>/kits/analytics.jsonl (KitRecorder),
//   with "ignored" giving the reason when the call changed nothing:
//     start             {"appId", "serverUrl", "debugMode"}
//     identify          {"distinctId"}
//     login             {"accountId"}
//     logout            {}
//     track             {"event", "properties", "distinctId", "accountId"}   (ids at that moment)
//     setUserProperties {"properties", "distinctId", "accountId"}
// Thread-safety: every member may be called from any thread.

#include <mutex>
#include <string>

#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

struct AnalyticsTrackerConfig {
  // The tracker's debug mode, recorded as given (0 is off).
  int debugMode = 0;
};

class AnalyticsTracker {
 public:
  using Config = AnalyticsTrackerConfig;

  static AnalyticsTracker& shared();

  void start(const std::string& appId, const std::string& serverUrl, const Config& config = {});
  // The device's distinct id, sent with every later event.
  void identify(const std::string& distinctId);
  // An empty account id is ignored.
  void login(const std::string& accountId);
  void logout();
  void track(const std::string& event, const platform::Dictionary& properties = {});
  void setUserProperties(const platform::Dictionary& properties);

  bool isStarted() const;
  std::string appId() const;
  std::string serverUrl() const;
  int debugMode() const;
  std::string distinctId() const;
  std::string accountId() const;

  // Back to the state of a fresh process (not started, no ids). Records stay.
  void resetForTesting();

 private:
  AnalyticsTracker();
  // Adds the ids, or the reason why nothing changed, and records. Called with mutex_ held.
  void recordLocked(std::string_view call, platform::Dictionary arguments, bool withIds,
                    std::string_view ignored = {}) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool started_ GUARDED_BY(mutex_) = false;  // like the fields below
  std::string appId_;
  std::string serverUrl_;
  int debugMode_ = 0;
  std::string distinctId_;
  std::string accountId_;
};

}  // namespace kits
