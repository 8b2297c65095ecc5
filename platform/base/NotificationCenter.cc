/*
 * Keeps the observers in one list under a mutex and delivers each post from a snapshot taken under
 * it. Callbacks run with the mutex released, so they may add, remove or post without deadlock.
 * Shared ownership keeps an observer alive while a snapshot refers to it, and its atomic flag
 * carries a removal to posts already under way.
 */
#include "platform/base/NotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace platform {

struct NotificationCenter::Observer {
  uint64_t token;
  std::string name;
  Callback callback;
  std::atomic<bool> removed{false};
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static NoDestructor<NotificationCenter> center;  // lives for the process
  return *center;
}

uint64_t NotificationCenter::addObserver(std::string name, Callback callback) {
  auto observer = std::make_shared<Observer>();
  observer->name = std::move(name);
  observer->callback = std::move(callback);
  MutexLock lock(mutex_);
  observer->token = nextToken_++;
  observers_.push_back(observer);
  return observer->token;
}

void NotificationCenter::removeObserver(uint64_t token) {
  // Destroying the callback may run destructors of captured objects, and one that called back into
  // this center would deadlock if the mutex were still held.
  std::shared_ptr<Observer> removed;  // destroyed after the lock is released
  MutexLock lock(mutex_);
  auto it = std::find_if(observers_.begin(), observers_.end(),
                         [token](const auto& observer) { return observer->token == token; });
  if (it == observers_.end()) return;
  removed = *it;
  removed->removed.store(true);
  observers_.erase(it);
}

void NotificationCenter::post(std::string name, Value object, Dictionary userInfo) {
  std::vector<std::shared_ptr<Observer>> receivers;
  {
    MutexLock lock(mutex_);
    for (const auto& observer : observers_) {
      if (observer->name == name) receivers.push_back(observer);
    }
  }
  // The name is moved only here because the loop above still compares against it.
  const Notification notification{std::move(name), std::move(object), std::move(userInfo)};
  for (const auto& observer : receivers) {
    if (!observer->removed.load()) observer->callback(notification);
  }
}

}  // namespace platform
