#pragma once
// What an SDK component can follow of the application delegate's events through
// ZQSDK_AppLifeCycle_Listener (the SDK's own notifications, posted by the host's delegate).
// Every operation is optional: a component overrides the ones it handles and names exactly
// those in answers(), and only the notifications of answered operations are observed for it.
// Each operation gets the notification it answers.
//
// Contract: destroying the object stops its observation (as
// ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener would); destroy it on the thread
// that posts the notifications (the main thread), or unregister it first.
// Thread-safety: the operations run on the posting thread.

#include "platform/base/NotificationCenter.h"

class ZQSDK_AppDelegate_Protocol {
 public:
  enum class Operation {
    kDidRegisterForRemoteNotificationsWithDeviceToken,
    kContinueUserActivity,
    kOnOpenURL,
    kOtherAppBackUnusual,
    kUserCancleOpenOtherApp,
  };

  virtual ~ZQSDK_AppDelegate_Protocol();

  // True for each operation this object answers.
  virtual bool answers(Operation operation) const = 0;

  // The notification's object is the device token (data).
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(
      const platform::Notification& /*notification*/) {}
  virtual void continueUserActivity(const platform::Notification& /*notification*/) {}
  virtual void onOpenURL(const platform::Notification& /*notification*/) {}
  virtual void otherAppBackUnusual(const platform::Notification& /*notification*/) {}
  virtual void userCancleOpenOtherApp(const platform::Notification& /*notification*/) {}
};
