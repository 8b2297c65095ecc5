#pragma once
// The push lifecycle component: at did-finish-launching it sets up the push service and then
// starts the local-notification component with the launch options, hands the device token to
// the push service, and clears the icon badge at every activation.
//
// Contract:
// - initData() registers the component with the lifecycle listener for both protocols; each
//   call registers anew, so the facade calls it once.
// - The local-notification component starts whatever the push set-up did, and the device token
//   reaches the push service even when set-up failed. Set-up failures are only logged
//   ("errorCode:%d  result_msg:%@").
// Thread-safety: the operations run on the thread that posts the lifecycle notifications (the
// main thread). The component has no state.

#include "platform/base/NotificationCenter.h"
#include "sdk/channels/ZQSDK_AppDelegate_Protocol.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Protocol.h"

class ZQSDK_JGPush_Cp : public ZQSDK_AppLifeCycle_Protocol, public ZQSDK_AppDelegate_Protocol {
 public:
  static ZQSDK_JGPush_Cp& shareInstance();

  ZQSDK_JGPush_Cp(const ZQSDK_JGPush_Cp&) = delete;
  ZQSDK_JGPush_Cp& operator=(const ZQSDK_JGPush_Cp&) = delete;

  void initData();

  bool answers(ZQSDK_AppLifeCycle_Protocol::Operation operation) const override;
  bool answers(ZQSDK_AppDelegate_Protocol::Operation operation) const override;

  void didFinishLaunching(const platform::Notification& notification) override;
  void didBecomeActive(const platform::Notification& notification) override;
  // The notification's object is the token data.
  void didRegisterForRemoteNotificationsWithDeviceToken(
      const platform::Notification& notification) override;

 private:
  ZQSDK_JGPush_Cp() = default;
};
