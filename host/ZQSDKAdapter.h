#pragma once
// The bridge adapter: the table of operations the game calls by name ("f_login:" ...; the
// dispatcher finds them in platform::Runtime under the class "ZQSDKAdapter", see AdapterClass.h),
// and the way back, which wraps every result into one JSON text for the game object
// "CorvathSDK", method "UnityLogMethod".
//
// Contract:
// - Each operation takes the game's parameter dictionary (or none), reads its keys (a missing key
//   or a parameter object that is no dictionary reads as none), calls the facade and, where the
//   facade answers, sends its answer as a message of the operation's own type. Operations that
//   answer at once store a text under the key the dispatcher passes as "UserDefault_Key"; called
//   without that key they store nothing. Malformed values the facade cannot take (a "json" that
//   holds a list where an order is due, "tags" that are no text) throw std::invalid_argument,
//   which the dispatcher catches and logs.
// - sendMsgToUnity() builds the message {"type", "subType", "success", "result" (the JSON text of
//   the payload's "result" dictionary, else ""), "service_code" and "service_msg" (the payload's
//   "code" and "msg" when it has them)} as single-line pretty JSON and hands it to the loader at
//   once. Nothing is queued: without a running runtime the message is lost.
// - The adapter singleton is the facade's delegate; initData() wires it at launch.
// Thread-safety: operations and messages run on the calling thread and never change threads.
// The facade in use is guarded, so a test may swap it while answers arrive on other threads.

#include <cstdint>
#include <memory>

#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "sdk/core/ZQPublicSDK.h"

class ZQSDKAdapterFacade;

class ZQSDKAdapter : public ZQPublicSDKDelegate {
 public:
  static constexpr char kGameObject[] = "CorvathSDK";
  static constexpr char kGameMethod[] = "UnityLogMethod";

  // The singleton, made on first use and kept for the process.
  static ZQSDKAdapter& ShareInstance();

  ZQSDKAdapter(const ZQSDKAdapter&) = delete;
  ZQSDKAdapter& operator=(const ZQSDKAdapter&) = delete;

  // Launch wiring: becomes the facade's delegate, schedules dealUnfinishOrders() three seconds
  // later on the main loop, sets up the log file and installs the handler of unsolicited
  // messages (each sent with success yes, sub type 0).
  void initData();
  // Verifies again the paid orders that a former run left unverified.
  void dealUnfinishOrders();

  // Purchase messages and the support-ready message: 3101 and 3105 succeed (and are logged),
  // 3102-3104 and 3106-3108 fail; any other type is sent as 2000, success yes.
  void receivedMessage(const platform::Dictionary& message, int64_t type) override;

  static void sendMsgToUnity(bool success, int64_t type, int32_t subType,
                             const platform::Value& payload);

  // Accounts.
  static void f_login(const platform::Value& params);
  static void f_accountLogin(const platform::Value& params);
  static void f_bind(const platform::Value& params);
  static void f_unBind(const platform::Value& params);
  static void f_userLogout(const platform::Value& params);
  static void f_cancelUserLogout(const platform::Value& params);
  static void f_autoLogin(const platform::Value& params);
  static void f_accountLogout(const platform::Value& params);
  // Purchases.
  static void f_applePay(const platform::Value& params);
  static void f_getProductList(const platform::Value& params);
  // Reports.
  static void f_gameStepReport(const platform::Value& params);
  static void f_gameErrorReport(const platform::Value& params);
  static void f_adEventReport(const platform::Value& params);
  static void f_eventReport(const platform::Value& params);
  static void f_faceBookPurchaseReport(const platform::Value& params);
  static void f_getAppsFlyerID(const platform::Value& params);
  static void f_adjust_purchaseEvent(const platform::Value& params);
  // Device facts and permissions.
  static void f_gotoDeviceSetting(const platform::Value& params);
  static void f_requestPermission(const platform::Value& params);
  static void f_checkPermission(const platform::Value& params);
  static void f_openURL(const platform::Value& params);
  static void f_getDeviceInfo(const platform::Value& params);
  static void f_getDeviceIP(const platform::Value& params);
  static void f_getCountry(const platform::Value& params);
  static void f_getCurrentLanguage(const platform::Value& params);
  static void f_isTimeStampOut(const platform::Value& params);
  // Customer support and the regional partner.
  static void f_AIHelp_init(const platform::Value& params);
  static void f_AIHelp_setupInfo(const platform::Value& params);
  static void f_AIHelp_showRPA(const platform::Value& params);
  static void f_AIHelp_setLanguage(const platform::Value& params);
  static void f_tavrinRealName(const platform::Value& params);
  // Push, local notifications and consent.
  static void f_jgPush_addTags(const platform::Value& params);
  static void f_jgPush_deleteTags(const platform::Value& params);
  static void f_jgPush_cleanTags(const platform::Value& params);
  static void f_jgPush_getTags(const platform::Value& params);
  static void f_jgPush_regid(const platform::Value& params);
  static void f_jgPush_local(const platform::Value& params);
  static void f_jgPush_removeLocal(const platform::Value& params);
  static void f_ump_show(const platform::Value& params);
  static void f_ump_isPrivacy(const platform::Value& params);

  // The SDK the operations call; the real facade unless a test put its own in.
  static std::shared_ptr<ZQSDKAdapterFacade> facade();
  // nullptr goes back to the real facade.
  static void setFacadeForTesting(std::shared_ptr<ZQSDKAdapterFacade> facade);

 private:
  ZQSDKAdapter() = default;

  // A completion that sends the facade's answer (flag and payload unchanged) as a message.
  static ZQSDK_CompletionHandler answerAs(int64_t type, int64_t subType);

  // The facade holds its delegate weakly, so the singleton lives in a shared owner that is never
  // released.
  static const std::shared_ptr<ZQSDKAdapter>& sharedOwner();
};
