#pragma once
// A facade for adapter tests: every call is recorded with its arguments (as the adapter passed
// them) and its handler, and nothing reaches the SDK. The at-once questions answer what the
// test put in the public fields.
// Thread-safety: none; use it on the test thread.

#include <string>
#include <vector>

#include "host/ZQSDKAdapterFacade.h"

class RecordingAdapterFacade : public ZQSDKAdapterFacade {
 public:
  struct Call {
    std::string operation;
    platform::Array arguments;
    ZQSDK_CompletionHandler handler;  // empty for operations without one
  };

  std::vector<Call> calls;
  std::shared_ptr<ZQPublicSDKDelegate> delegate;
  ZQSDK_ResultHandler resultHandler;

  bool permissionAnswer = false;
  bool timeStampOutAnswer = false;
  platform::Value deviceInfo;
  platform::Value deviceIP;
  platform::Value country;
  platform::Value language;
  platform::Value appsFlyerID;

  void setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate) override;
  void logFileSetup() override;
  void addSDKToUnityCallBackWithResultHandler(ZQSDK_ResultHandler handler) override;
  void dealUnFinishOrders(const std::string& object, const std::string& action) override;

  void loginThird(int64_t type, ZQSDK_CompletionHandler handler) override;
  void requestZQAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler) override;
  void bindAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler) override;
  void unBindAccount(const platform::Value& accountToken, ZQSDK_CompletionHandler handler) override;
  void logOutUserInfo(ZQSDK_CompletionHandler handler) override;
  void cancelLogOutUserInfo(ZQSDK_CompletionHandler handler) override;
  void requestAutoLoginWithHandler(ZQSDK_CompletionHandler handler) override;
  void logoutThird(int64_t type, ZQSDK_CompletionHandler handler) override;
  bool IsTimeStampOut(int64_t timeStamp) override;

  void createOrderWithDic(const platform::Dictionary& order, bool subscribe,
                          ZQSDK_CompletionHandler handle) override;
  void getProductList(const platform::Value& object, ZQSDK_CompletionHandler handle) override;

  bool gameStepReport(const platform::Dictionary& report) override;
  bool gameErrReport(const platform::Dictionary& report) override;
  bool gameAdCashReport(const platform::Dictionary& report) override;
  void eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                              const platform::Value& info) override;
  void FaceBookPurchaseReport(double price, const platform::Value& currency) override;
  platform::Value getAppsFlyerID() override;
  void adjust_purchaseEvent(const platform::Value& eventKey, const platform::Value& eventInfo) override;

  void gotoDeviceSetting() override;
  void requestPermission(int64_t type) override;
  bool checkPermission(int64_t type) override;
  void jumpOtherAppWithUrlStr(const platform::Value& urlStr) override;
  platform::Value getDeviceInfo() override;
  platform::Value getDeviceIP() override;
  platform::Value getCountry() override;
  platform::Value getCurrentLanguage() override;

  void initAIHelp() override;
  void setAIHelpUserName(const platform::Value& userName, const platform::Value& userID,
                         const platform::Value& serverID, const platform::Value& userTags) override;
  void showAIHelpRPAWithEntranceId(const platform::Value& entranceId,
                                   const platform::Value& msg) override;
  void setAIHelpLanguage(const platform::Value& language) override;
  void tavrinRealNameWithAccountId(const platform::Value& accountId, const platform::Value& serverId,
                                   const platform::Value& serverName,
                                   const platform::Value& characterId,
                                   const platform::Value& characterName,
                                   ZQSDK_CompletionHandler handler) override;

  void jgPush_addTags(const platform::Array& tags, ZQSDK_CompletionHandler handler) override;
  void jgPush_deleteTags(const platform::Array& tags, ZQSDK_CompletionHandler handler) override;
  void jgPush_cleanTagsWithHandler(ZQSDK_CompletionHandler handler) override;
  void jgPush_getTagsWithHandler(ZQSDK_CompletionHandler handler) override;
  void jgPush_regidWithHandler(ZQSDK_CompletionHandler handler) override;
  void jgPush_local(const platform::Value& params, ZQSDK_CompletionHandler handler) override;
  void jgPush_removeLocal(const platform::Value& pushId, ZQSDK_CompletionHandler handler) override;
  void ump_showWithHandler(ZQSDK_CompletionHandler handler) override;
  void ump_isPrivacyHandler(ZQSDK_CompletionHandler handler) override;

 private:
  void record(std::string operation, platform::Array arguments, ZQSDK_CompletionHandler handler = {});
};
