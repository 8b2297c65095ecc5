#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace {

using platform::NotificationCenter;

template <typename Protocol>
struct OperationEntry {
  typename Protocol::Operation operation;
  const char* name;
  void (Protocol::*handler)(const platform::Notification&);
};

using LifeCycle = ZQSDK_AppLifeCycle_Protocol;
constexpr OperationEntry<LifeCycle> kLifeCycleOperations[] = {
    {LifeCycle::Operation::kDidFinishLaunching, platform::kApplicationDidFinishLaunching, &LifeCycle::didFinishLaunching},
    {LifeCycle::Operation::kDidBecomeActive, platform::kApplicationDidBecomeActive, &LifeCycle::didBecomeActive},
    {LifeCycle::Operation::kWillResignActive, platform::kApplicationWillResignActive, &LifeCycle::willResignActive},
    {LifeCycle::Operation::kDidEnterBackground, platform::kApplicationDidEnterBackground, &LifeCycle::didEnterBackground},
    {LifeCycle::Operation::kWillEnterForeground, platform::kApplicationWillEnterForeground, &LifeCycle::willEnterForeground},
    {LifeCycle::Operation::kWillTerminate, platform::kApplicationWillTerminate, &LifeCycle::willTerminate},
};

using AppDelegate = ZQSDK_AppDelegate_Protocol;
constexpr OperationEntry<AppDelegate> kAppDelegateOperations[] = {
    {AppDelegate::Operation::kDidRegisterForRemoteNotificationsWithDeviceToken, ZQNotification_LifeCyleDidDeviceToken,
     &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken},
    {AppDelegate::Operation::kContinueUserActivity, ZQNotification_LifeContiueUserActivity, &AppDelegate::continueUserActivity},
    {AppDelegate::Operation::kOnOpenURL, ZQNotification_LifeCyleOnOpenUrl, &AppDelegate::onOpenURL},
    {AppDelegate::Operation::kOtherAppBackUnusual, ZQNotification_OtherAppBackUnusual, &AppDelegate::otherAppBackUnusual},
    {AppDelegate::Operation::kUserCancleOpenOtherApp, ZQNotification_UserCancleOpenOtherApp, &AppDelegate::userCancleOpenOtherApp},
};

// The observations made for listeners, so that unregistering can remove them.
struct Observation {
  const void* listener;
  std::string_view name;
  uint64_t token;
};

platform::Mutex& registryMutex() {
  static platform::Mutex mutex;
  return mutex;
}

std::vector<Observation>& registry() REQUIRES(registryMutex()) {
  static platform::NoDestructor<std::vector<Observation>> observations;
  return *observations;
}

template <typename Protocol, size_t N>
void observe(Protocol* listener, const OperationEntry<Protocol> (&operations)[N]) {
  if (listener == nullptr) return;
  for (const auto& entry : operations) {
    if (!listener->answers(entry.operation)) continue;
    const uint64_t token = NotificationCenter::defaultCenter().addObserver(
        entry.name, [listener, handler = entry.handler](const platform::Notification& notification) {
          (listener->*handler)(notification);
        });
    platform::MutexLock lock(registryMutex());
    registry().push_back({listener, entry.name, token});
  }
}

template <typename Protocol, size_t N>
void forget(Protocol* listener, const OperationEntry<Protocol> (&operations)[N]) {
  std::vector<uint64_t> tokens;
  {
    platform::MutexLock lock(registryMutex());
    std::erase_if(registry(), [&](const Observation& observation) {
      const bool ours =
          observation.listener == listener &&
          std::any_of(std::begin(operations), std::end(operations),
                      [&](const auto& entry) { return observation.name == entry.name; });
      if (ours) tokens.push_back(observation.token);
      return ours;
    });
  }
  for (uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace

void ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(ZQSDK_AppLifeCycle_Protocol* listener) {
  observe(listener, kLifeCycleOperations);
}

void ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(ZQSDK_AppLifeCycle_Protocol* listener) {
  forget(listener, kLifeCycleOperations);
}

void ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(ZQSDK_AppDelegate_Protocol* listener) {
  observe(listener, kAppDelegateOperations);
}

void ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(ZQSDK_AppDelegate_Protocol* listener) {
  forget(listener, kAppDelegateOperations);
}

void ZQSDK_AppLifeCycle_Listener::sendDeviceTokenNotification(const platform::Data& deviceToken) {
  NotificationCenter::defaultCenter().post(ZQNotification_LifeCyleDidDeviceToken, platform::Value(deviceToken));
}

void ZQSDK_AppLifeCycle_Listener::sendOnOpenUrlNotification(const platform::Dictionary& userInfo) {
  NotificationCenter::defaultCenter().post(ZQNotification_LifeCyleOnOpenUrl, {}, userInfo);
}

void ZQSDK_AppLifeCycle_Listener::sendContinueUserActivityNotification(const platform::Dictionary& userInfo) {
  NotificationCenter::defaultCenter().post(ZQNotification_LifeContiueUserActivity, {}, userInfo);
}

void ZQSDK_AppLifeCycle_Listener::sendOtherAppBackUnusualNotification(const platform::Dictionary& userInfo) {
  NotificationCenter::defaultCenter().post(ZQNotification_OtherAppBackUnusual, {}, userInfo);
}

void ZQSDK_AppLifeCycle_Listener::sendUserCancleOpenOtherAppNotification(const platform::Dictionary& userInfo) {
  NotificationCenter::defaultCenter().post(ZQNotification_UserCancleOpenOtherApp, {}, userInfo);
}
