#pragma once
// What the bridge adapter asks of the SDK: one member per facade operation it calls, named as
// the facade's. Arguments the adapter reads "as is" stay Values here, so that what the game sent
// reaches this boundary unchanged; the base class forwards each call to ZQPublicSDK (instance
// operations on its singleton, class operations on the class) and converts only there: where
// the facade takes a text, a text passes as it is, a number as its decimal text, anything else
// (none included) as "", or as absent where the facade takes a value that may be missing (event
// key, currency); where it takes a dictionary, anything else passes as {}.
//
// Contract: every member forwards at once on the calling thread and returns the facade's answer;
// handlers are called wherever the SDK's components call them. Tests subclass it to watch the
// adapter (ZQSDKAdapter::setFacadeForTesting).
// Thread-safety: stateless; callable from any thread the facade allows.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "sdk/core/ZQPublicSDK.h"

class ZQSDKAdapterFacade {
 public:
  virtual ~ZQSDKAdapterFacade() = default;

  // Start-up.
  virtual void setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate);
  virtual void logFileSetup();
  virtual void addSDKToUnityCallBackWithResultHandler(ZQSDK_ResultHandler handler);
  virtual void dealUnFinishOrders(const std::string& object, const std::string& action);

  // Accounts.
  virtual void loginThird(int64_t type, ZQSDK_CompletionHandler handler);
  virtual void requestZQAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler);
  virtual void bindAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler);
  virtual void unBindAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler);
  virtual void logOutUserInfo(ZQSDK_CompletionHandler handler);
  virtual void cancelLogOutUserInfo(ZQSDK_CompletionHandler handler);
  virtual void requestAutoLoginWithHandler(ZQSDK_CompletionHandler handler);
  virtual void logoutThird(int64_t type, ZQSDK_CompletionHandler handler);
  virtual bool IsTimeStampOut(int64_t timeStamp);

  // Purchases.
  virtual void createOrderWithDic(const platform::Dictionary& order, bool subscribe,
                                  ZQSDK_CompletionHandler handle);
  virtual void getProductList(const platform::Value& object, ZQSDK_CompletionHandler handle);

  // Reports.
  virtual bool gameStepReport(const platform::Dictionary& report);
  virtual bool gameErrReport(const platform::Dictionary& report);
  virtual bool gameAdCashReport(const platform::Dictionary& report);
  virtual void eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                                      const platform::Value& info);
  virtual void FaceBookPurchaseReport(double price, const platform::Value& currency);
  virtual platform::Value getAppsFlyerID();
  virtual void adjust_purchaseEvent(const platform::Value& eventKey, const platform::Value& eventInfo);

  // Device facts and permissions.
  virtual void gotoDeviceSetting();
  virtual void requestPermission(int64_t type);
  virtual bool checkPermission(int64_t type);
  virtual void jumpOtherAppWithUrlStr(const platform::Value& urlStr);
  virtual platform::Value getDeviceInfo();
  virtual platform::Value getDeviceIP();
  virtual platform::Value getCountry();
  virtual platform::Value getCurrentLanguage();

  // Customer support and the regional partner.
  virtual void initAIHelp();
  virtual void setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                                 const platform::Value& serverID, const platform::Value& userTags);
  virtual void showAIHelpRPAWithEntranceId(const platform::Value& entranceId,
                                           const platform::Value& msg);
  virtual void setAIHelpLanguage(const platform::Value& language);
  virtual void tavrinRealNameWithAccountId(const platform::Value& accountId,
                                           const platform::Value& serverId,
                                           const platform::Value& serverName,
                                           const platform::Value& characterId,
                                           const platform::Value& characterName,
                                           ZQSDK_CompletionHandler handler);

  // Push, local notifications and consent.
  virtual void jgPush_addTags(const platform::Array& tags, ZQSDK_CompletionHandler handler);
  virtual void jgPush_deleteTags(const platform::Array& tags, ZQSDK_CompletionHandler handler);
  virtual void jgPush_cleanTagsWithHandler(ZQSDK_CompletionHandler handler);
  virtual void jgPush_getTagsWithHandler(ZQSDK_CompletionHandler handler);
  virtual void jgPush_regidWithHandler(ZQSDK_CompletionHandler handler);
  virtual void jgPush_local(const platform::Value& params, ZQSDK_CompletionHandler handler);
  virtual void jgPush_removeLocal(const platform::Value& pushId, ZQSDK_CompletionHandler handler);
  virtual void ump_showWithHandler(ZQSDK_CompletionHandler handler);
  virtual void ump_isPrivacyHandler(ZQSDK_CompletionHandler handler);
};
