#include "platform/appstore/AppStoreDelivery.h"

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace platform {

AppStoreDelivery& AppStoreDelivery::shared() {
  // Never destroyed: callbacks may still arrive while the process exits.
  static NoDestructor<AppStoreDelivery> instance([] { return AppStoreDelivery(); });
  return *instance;
}

AppStoreDelivery::AppStoreDelivery() : storeQueue_("platform.AppStore") {}

void AppStoreDelivery::deliver(DispatchQueue& queue, Task task) {
  MutexLock lock(mutex_);
  if (holding_) {
    held_.emplace_back(&queue, std::move(task));
  } else {
    queue.async(std::move(task));
  }
}

void AppStoreDelivery::holdForTesting() {
  MutexLock lock(mutex_);
  holding_ = true;
}

size_t AppStoreDelivery::releaseForTesting() {
  // Posted under the lock, so that a callback delivered meanwhile cannot overtake them.
  MutexLock lock(mutex_);
  holding_ = false;
  const size_t count = held_.size();
  for (auto& [queue, task] : held_) queue->async(std::move(task));
  held_.clear();
  return count;
}

}  // namespace platform
