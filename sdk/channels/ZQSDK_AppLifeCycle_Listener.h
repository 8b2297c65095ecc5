#pragma once
// Lets SDK components follow the application's lifecycle and the SDK's application-delegate
// notifications without the host knowing them, through the default notification centre.
//
// Contract:
// - register...() observes, for each operation the object answers (in the protocol's order),
//   that operation's notification from any sender; the observer calls the operation. Every
//   registration observes anew: an object registered twice is called twice per notification.
// - unregister...() stops every observation of that kind for the object, however often it was
//   registered. The objects are not owned: they must stay alive while registered (their
//   protocol's destructor unregisters them).
// - send...() posts synchronously on the calling thread: the device token as the notification's
//   object without user information, the others without object with the argument as user
//   information.
// Thread-safety: every operation may be called from any thread; observers run on the posting
// thread.

#include "platform/base/Value.h"
#include "sdk/channels/ZQSDK_AppDelegate_Protocol.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Protocol.h"

inline constexpr char ZQNotification_LifeCyleDidDeviceToken[] = "ZQNotification_LifeCyleDidDeviceToken";
inline constexpr char ZQNotification_LifeContiueUserActivity[] = "ZQNotification_LifeContiueUserActivity";
inline constexpr char ZQNotification_LifeCyleOnOpenUrl[] = "ZQNotification_LifeCyleOnOpenUrl";
inline constexpr char ZQNotification_OtherAppBackUnusual[] = "ZQNotification_OtherAppBackUnusual";
inline constexpr char ZQNotification_UserCancleOpenOtherApp[] = "ZQNotification_UserCancleOpenOtherApp";

class ZQSDK_AppLifeCycle_Listener {
 public:
  ZQSDK_AppLifeCycle_Listener() = delete;

  static void registerAppLifeCycleListener(ZQSDK_AppLifeCycle_Protocol* listener);
  static void unregisterLifeCycleListener(ZQSDK_AppLifeCycle_Protocol* listener);
  static void registerAppDelegateListener(ZQSDK_AppDelegate_Protocol* listener);
  static void unregisterAppDelegateListener(ZQSDK_AppDelegate_Protocol* listener);

  static void sendDeviceTokenNotification(const platform::Data& deviceToken);
  static void sendOnOpenUrlNotification(const platform::Dictionary& userInfo);
  static void sendContinueUserActivityNotification(const platform::Dictionary& userInfo);
  static void sendOtherAppBackUnusualNotification(const platform::Dictionary& userInfo);
  static void sendUserCancleOpenOtherAppNotification(const platform::Dictionary& userInfo);
};
