#pragma once
// Where the App Store stand-in does its work and calls back: its own serial queue for the
// store's work and the products-request answers, and the queue each callback is meant for.
//
// Contract: deliver() always runs the task later, never inside the call. Tests can hold every
// callback (the store's work goes on; its callbacks wait) and release them, in the order they
// were delivered, each to its own queue.
// Thread-safety: every member is safe to call from any thread.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/task/Queues.h"

namespace platform {

class AppStoreDelivery {
 public:
  // Lives for the process.
  static AppStoreDelivery& shared();

  // The store's own serial queue.
  SerialQueue& storeQueue() { return storeQueue_; }

  // Runs `task` on `queue` later, or keeps it while callbacks are held.
  void deliver(DispatchQueue& queue, Task task);

  // From now on callbacks wait until releaseForTesting().
  void holdForTesting();
  // Stops holding and hands the waiting callbacks to their queues in order; returns how many.
  size_t releaseForTesting();

 private:
  AppStoreDelivery();

  SerialQueue storeQueue_;
  Mutex mutex_;
  bool holding_ GUARDED_BY(mutex_) = false;
  std::vector<std::pair<DispatchQueue*, Task>> held_ GUARDED_BY(mutex_);
};

}  // namespace platform
