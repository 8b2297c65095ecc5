#pragma once
// Network reachability of the simulated device, as the platform's reachability monitor reports
// it. The status comes from the current device's "network" setting: "wifi" reachable by Wi-Fi,
// "cellular" reachable by mobile data, "none" not reachable, anything else unknown.
//
// Contract:
// - startMonitoring() reports the current status to the handler on the main loop soon after
//   (never inside the call), and from then on every change of status. Starting again reports
//   the current status again.
// - setNetworkForTesting() is the scripting surface: it changes the device's setting (in
//   memory) and, while monitoring, the change reaches the handler on the main loop.
// Thread-safety: every member may be called from any thread; the handler runs on the main
// thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Mutex.h"

namespace platform {

class Reachability {
 public:
  enum class Status { kUnknown, kNotReachable, kReachableViaWWAN, kReachableViaWiFi };
  using Handler = std::function<void(Status status)>;

  static Reachability& shared();

  Status currentStatus() const;
  // Replaces any earlier handler.
  void setStatusHandler(Handler handler);
  void startMonitoring();

  void setNetworkForTesting(std::string network);

 private:
  Reachability() = default;
  // Reports `changedTo` when it differs from the last report; with none, the current status.
  void reportOnMainLoop(std::optional<Status> changedTo);

  mutable Mutex mutex_;
  Handler handler_ GUARDED_BY(mutex_);
  bool monitoring_ GUARDED_BY(mutex_) = false;
  std::optional<Status> lastReported_ GUARDED_BY(mutex_);
};

}  // namespace platform
