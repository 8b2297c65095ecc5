#pragma once
// The SDK's one entry for the host: the only SDK header a host includes. It gives the facade,
// the delegate protocol and result handler through which the SDK reaches the host, the message
// type codes (ZQSDK_Const) and the lifecycle listener that takes the device token.
//
// Contract:
// - singleton() creates the facade once per process (thread-safe) and never releases it. The
//   creation runs the start-up: the version banner on the system log; the facade observes
//   did-become-active (a tracking request at each); the push component registers with the
//   lifecycle listener; the server selection starts; the configuration is read; the analytics
//   and purchase components are made (the purchase component observes the payment queue from
//   then on); SDK step 10002 reports the configuration less its secret-bearing entries (the
//   service secrets and keys, and the signing prefix); the network and notification permission
//   flags are refreshed; a tracking request is scheduled on the main queue one second later.
//   Tracking requests are made only from iOS 14 on.
// - setNet_EnvirementType() takes effect only before the first singleton() call, as the server
//   selection reads it when it starts.
// - The delegate is held weakly: the facade never keeps the host's adapter alive. While there is
//   none, routed messages are dropped after their logs and step reports.
// - sendMsg() routes by type: 3105 (purchase progress) reports step 10204 when "step" is 0, tells
//   the delegate, then logs; 3101-3104, 3106, 3107 (purchase outcome) log, report step 10205 with
//   the whole message, then tell the delegate; any other type tells the delegate, then logs.
// - addSDKToUnityCallBackWithResultHandler() gives the support, push, notification and consent
//   components one receiver each for their unsolicited messages (2001, 2002, 4108, 4107, 4201),
//   shaped as {"result": ...}; a later call replaces all of them; an empty handler drops them.
// - The instance operations forward their arguments unchanged to the facade's own components
//   (made on first use and kept; the analytics and purchase ones exist from start-up) or to the
//   components' singletons, and return their answers; the facade adds no checks of its own.
//   The push, local-notification and consent class operations shape the component's outcome as
//   a success {"result": {...}} or a failure {"code": decimal text, "msg"} before they call the
//   handler, which they call exactly once, on the component's callback thread.
// Thread-safety: singleton() may be called from any thread; the first call belongs to the main
// thread, where the start-up's observations and delayed request begin. Every operation runs on
// its caller's thread and keeps the thread rules of the component it reaches (the purchase and
// share components belong to the main thread); handlers run where the components call them. The
// delegate and the component properties are guarded, so they may be read on one thread while
// set on another.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"
#include "sdk/core/ZQSDK_Const.h"

namespace platform {
class Application;
}

class ZQAnalyticsBiz;
class ZQAppleBiz;
class ZQLoginBiz;
class ZQLogoutBiz;
class ZQShareBiz;

// The host's receiver of the messages no game call asked for: (message type, message).
using ZQSDK_ResultHandler = std::function<void(int64_t type, const platform::Dictionary& message)>;

// Implemented by the host's bridge adapter.
class ZQPublicSDKDelegate {
 public:
  virtual ~ZQPublicSDKDelegate() = default;
  virtual void receivedMessage(const platform::Dictionary& message, int64_t type) = 0;
};

class ZQPublicSDK {
 public:
  static constexpr char kVersion[] = "1.20.0_2023080201";

  static ZQPublicSDK& singleton();

  ZQPublicSDK(const ZQPublicSDK&) = delete;
  ZQPublicSDK& operator=(const ZQPublicSDK&) = delete;

  // Start-up, switches and the result handler.
  static void addSDKToUnityCallBackWithResultHandler(const ZQSDK_ResultHandler& handler);
  static void requestATTAuthorization();
  static void setSDKLog(bool on);
  static void setSDKTraceLog(bool on);
  static void setNet_EnvirementType(int32_t type);
  static std::string getVersion();
  static void logFileSetup();
  void applicationDidBecomeActive();

  std::shared_ptr<ZQPublicSDKDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate);

  void sendMsg(const platform::Dictionary& m, int64_t type);

  // The facade's components, each made on first use and then kept.
  std::shared_ptr<ZQLoginBiz> loginBiz();
  void setLoginBiz(std::shared_ptr<ZQLoginBiz> loginBiz);
  std::shared_ptr<ZQAnalyticsBiz> analyticBiz();
  void setAnalyticBiz(std::shared_ptr<ZQAnalyticsBiz> analyticBiz);
  std::shared_ptr<ZQAppleBiz> appleBiz();
  void setAppleBiz(std::shared_ptr<ZQAppleBiz> appleBiz);
  std::shared_ptr<ZQLogoutBiz> logoutBiz();
  void setLogoutBiz(std::shared_ptr<ZQLogoutBiz> logoutBiz);
  std::shared_ptr<ZQShareBiz> shareBiz();
  void setShareBiz(std::shared_ptr<ZQShareBiz> shareBiz);

  // Purchases.
  void getProductList(const platform::Value& object, const ZQSDK_CompletionHandler& handle);
  void createOrderWithDic(const platform::Dictionary& dic, bool subscribe,
                          const ZQSDK_CompletionHandler& handle);
  platform::Array getUnFinishOrders();
  void dealUnFinishOrders(const std::string& object, const std::string& action);
  bool startPayWithProductID(const std::string& productID);

  // Accounts. loginThird() with type 5 signs in through Game Center.
  void requestZQAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void bindAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void unBindAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void logOutUserInfo(const ZQSDK_CompletionHandler& handler);
  void cancelLogOutUserInfo(const ZQSDK_CompletionHandler& handler);
  void loginThird(int64_t type, const ZQSDK_CompletionHandler& handler);
  void requestAutoLoginWithHandler(const ZQSDK_CompletionHandler& handler);
  void getGameCenterUserID(const ZQSDK_CompletionHandler& handler);
  bool IsTimeStampOut(int64_t timeStamp);
  void logoutThird(int64_t type, const ZQSDK_CompletionHandler& handler);

  // Launch and URL hooks. handleURL() offers the URL to the account component, then to the
  // analytics component, and answers whether either took it.
  bool handleURL(const platform::Url& url, platform::Application& application,
                 const platform::Dictionary& options);
  void application(platform::Application& application, const platform::Dictionary& options);

  // Reports.
  void eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                              const platform::Value& info);
  void FaceBookPurchaseReport(double price, const platform::Value& currency);
  bool gameStepReport(const platform::Value& report);
  bool gameErrReport(const platform::Value& report);
  bool gameAdCashReport(const platform::Value& report);
  std::string getAppsFlyerID();

  // Adverts: there is no advert service; the handlers are never called.
  void preSetupReward(const platform::Value& object);
  void adver_isReward(const platform::Value& object, const platform::Value& serverString,
                      const ZQSDK_CompletionHandler& handler);
  bool adver_showRewardWithMsg(const platform::Value& msg, const ZQSDK_CompletionHandler& handler);

  // The device component's single local notice.
  void addLocalPushWithTitle(const std::string& title, const std::string& subTitle,
                             const std::string& content, int64_t timeStamp);
  void cleanAllLocalPush();

  // Customer support, the regional partner's profile check and sharing.
  void initAIHelp();
  void setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                         const platform::Value& serverID, const platform::Value& userTags);
  void setAIHelpLanguage(const platform::Value& language);
  void tavrinRealNameWithAccountId(const platform::Value& accountId,
                                   const platform::Value& serverId,
                                   const platform::Value& serverName,
                                   const platform::Value& characterId,
                                   const platform::Value& characterName,
                                   const ZQSDK_CompletionHandler& handler);
  // `message`: the JSON text of {"chanle", "sdkext"}.
  void shareWithMsgType(int64_t type, const platform::Value& message,
                        const ZQSDK_CompletionHandler& handler);

  // Class operations: device facts, permissions, support screen, Adjust, other apps.
  static void showAIHelpRPAWithEntranceId(const platform::Value& entranceId,
                                          const platform::Value& msg);
  static void requestPermission(int64_t type);
  // 1 cellular data, 2 photo library, 6 notifications.
  static bool checkPermission(int64_t type);
  static platform::Dictionary getDeviceInfo();
  // The last known public address ("0.0.0.0" before the first lookup); starts no lookup.
  static std::string getDeviceIP();
  static std::string getCountry();
  static std::string getCurrentLanguage();
  // Opens the app's own settings page when the application can open it.
  static void gotoDeviceSetting();
  static void jumpOtherAppWithUrlStr(const std::string& urlStr);
  static void adjust_purchaseEvent(const std::string& eventKey,
                                   const platform::Dictionary& eventInfo);

  // Class operations: push tags and registration id (the push service's sequence number 3).
  static void jgPush_addTags(const platform::Array& tags, const ZQSDK_CompletionHandler& handler);
  static void jgPush_cleanTagsWithHandler(const ZQSDK_CompletionHandler& handler);
  static void jgPush_deleteTags(const platform::Array& tags,
                                const ZQSDK_CompletionHandler& handler);
  static void jgPush_getTagsWithHandler(const ZQSDK_CompletionHandler& handler);
  static void jgPush_regidWithHandler(const ZQSDK_CompletionHandler& handler);
  // Local notifications: `params` holds "title", "subTitle", "body", "timeInterval" and
  // "userInfo" (JSON text); an empty or absent identifier removes every pending one.
  static void jgPush_local(const platform::Value& params, const ZQSDK_CompletionHandler& handler);
  static void jgPush_removeLocal(const platform::Value& identifier,
                                 const ZQSDK_CompletionHandler& handler);
  // Consent: the privacy-options form, and whether it is required (answered during the call).
  static void ump_showWithHandler(const ZQSDK_CompletionHandler& handler);
  static void ump_isPrivacyHandler(const ZQSDK_CompletionHandler& handler);

 private:
  // Runs the start-up.
  ZQPublicSDK();

  mutable platform::Mutex delegate_mutex_;
  std::weak_ptr<ZQPublicSDKDelegate> delegate_ GUARDED_BY(delegate_mutex_);

  platform::Mutex components_mutex_;
  std::shared_ptr<ZQLoginBiz> loginBiz_ GUARDED_BY(components_mutex_);
  std::shared_ptr<ZQAnalyticsBiz> analyticBiz_ GUARDED_BY(components_mutex_);
  std::shared_ptr<ZQAppleBiz> appleBiz_ GUARDED_BY(components_mutex_);
  std::shared_ptr<ZQLogoutBiz> logoutBiz_ GUARDED_BY(components_mutex_);
  std::shared_ptr<ZQShareBiz> shareBiz_ GUARDED_BY(components_mutex_);
};
