/*
 * Turns the current device's network setting into a status and reports it to one handler through
 * tasks on the main loop. Whether to report is decided inside the task, under the mutex.
 */
#include "platform/device/Reachability.h"

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"

namespace platform {

Reachability& Reachability::shared() {
  // Lives for the process.
  static NoDestructor<Reachability> reachability([] { return Reachability(); });
  return *reachability;
}

Reachability::Status Reachability::currentStatus() const {
  const std::string network = Device::current().setting("network").textOr();
  if (network == "wifi") return Status::kReachableViaWiFi;
  if (network == "cellular") return Status::kReachableViaWWAN;
  if (network == "none") return Status::kNotReachable;
  return Status::kUnknown;
}

void Reachability::setStatusHandler(Handler handler) {
  MutexLock lock(mutex_);
  handler_ = std::move(handler);
}

void Reachability::startMonitoring() {
  {
    MutexLock lock(mutex_);
    monitoring_ = true;
  }
  reportOnMainLoop(std::nullopt);
}

void Reachability::setNetworkForTesting(std::string network) {
  Device::current().setSettingForTesting("network", std::move(network));
  // The status is fixed here, not when the task runs: after a Wi-Fi report, setting "none" and at
  // once "wifi" still gives two reports.
  reportOnMainLoop(currentStatus());
}

void Reachability::reportOnMainLoop(std::optional<Status> changedTo) {
  MainLoop::main().post([this, changedTo] {
    const bool always = !changedTo;
    const Status status = changedTo.value_or(currentStatus());
    Handler handler;
    {
      MutexLock lock(mutex_);
      // lastReported_ is empty before the first report, so it equals no status then.
      if (!monitoring_ || (!always && lastReported_ == status)) return;
      lastReported_ = status;
      handler = handler_;
    }
    // Called without the lock, so the handler may itself call setStatusHandler() or
    // startMonitoring().
    if (handler) handler(status);
  });
}

}  // namespace platform
