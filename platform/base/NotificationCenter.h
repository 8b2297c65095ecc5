#pragma once
// The app's notification centre: named broadcasts to every observer of the name.
//
// Contract:
// - An observer receives every notification of its name, whoever posts it. Adding the same
//   callback twice makes two observers, so it is called twice.
// - post() calls the observers synchronously on the posting thread, in the order they were
//   added. Observers added during a post are not called by it; an observer removed during a post
//   (by itself or another observer) is not called after its removal.
// - removeObserver() does not wait for a callback running on another thread.
// Thread-safety: all members may be called from any thread, callbacks included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace platform {

// The application's lifecycle notifications.
inline constexpr char kApplicationDidFinishLaunching[] = "UIApplicationDidFinishLaunchingNotification";
inline constexpr char kApplicationDidBecomeActive[] = "UIApplicationDidBecomeActiveNotification";
inline constexpr char kApplicationWillResignActive[] = "UIApplicationWillResignActiveNotification";
inline constexpr char kApplicationDidEnterBackground[] = "UIApplicationDidEnterBackgroundNotification";
inline constexpr char kApplicationWillEnterForeground[] = "UIApplicationWillEnterForegroundNotification";
inline constexpr char kApplicationWillTerminate[] = "UIApplicationWillTerminateNotification";

struct Notification {
  std::string name;
  Value object;
  Dictionary userInfo;
};

class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Returns a token for removeObserver(), never 0.
  uint64_t addObserver(std::string name, Callback callback);
  void removeObserver(uint64_t token);
  void post(std::string name, Value object = {}, Dictionary userInfo = {});

 private:
  struct Observer;

  Mutex mutex_;
  uint64_t nextToken_ GUARDED_BY(mutex_) = 1;
  std::vector<std::shared_ptr<Observer>> observers_ GUARDED_BY(mutex_);
};

}  // namespace platform
