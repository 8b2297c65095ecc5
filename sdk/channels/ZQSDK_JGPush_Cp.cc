#include "sdk/channels/ZQSDK_JGPush_Cp.h"

#include <cstdint>
#include <string>

#include "kits/PushService.h"
#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Application.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/core/ZQHelper.h"

ZQSDK_JGPush_Cp& ZQSDK_JGPush_Cp::shareInstance() {
  // Never destroyed: its registrations with the lifecycle listener last for the process.
  static platform::NoDestructor<ZQSDK_JGPush_Cp> instance([] { return ZQSDK_JGPush_Cp(); });
  return *instance;
}

void ZQSDK_JGPush_Cp::initData() {
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(this);
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(this);
}

bool ZQSDK_JGPush_Cp::answers(ZQSDK_AppLifeCycle_Protocol::Operation operation) const {
  return operation == ZQSDK_AppLifeCycle_Protocol::Operation::kDidFinishLaunching ||
         operation == ZQSDK_AppLifeCycle_Protocol::Operation::kDidBecomeActive;
}

bool ZQSDK_JGPush_Cp::answers(ZQSDK_AppDelegate_Protocol::Operation operation) const {
  return operation ==
         ZQSDK_AppDelegate_Protocol::Operation::kDidRegisterForRemoteNotificationsWithDeviceToken;
}

void ZQSDK_JGPush_Cp::didFinishLaunching(const platform::Notification& notification) {
  ZQSDK_JGPush_Processor::ShareInstance().initJGPushSDKWithOption(
      notification.userInfo, {}, [](int64_t code, const std::string& message) {
        ZQ_LOG(platform::format("errorCode:%d  result_msg:%@", code, message));
      });
  ZQSDK_Notification::shareInstance().initLocalNotificationWithOption(notification.userInfo);
}

void ZQSDK_JGPush_Cp::didBecomeActive(const platform::Notification& /*notification*/) {
  platform::Application::shared().setApplicationIconBadgeNumber(0);
}

void ZQSDK_JGPush_Cp::didRegisterForRemoteNotificationsWithDeviceToken(
    const platform::Notification& notification) {
  ZQ_LOG("jgPush DeviceToken");
  if (const platform::Data* token = notification.object.data()) {
    kits::PushService::shared().registerDeviceToken(*token);
  }
}
