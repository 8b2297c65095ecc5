#pragma once
// The SDK's channel to Facebook: starts the kit once per process, hands it the URLs that are
// Facebook's, runs a Facebook login and turns its result into the credential that the account
// component posts, keeps the app-events user id equal to the SDK's user id, and offers app-event
// reports and checks for the Facebook and Messenger apps.
//
// Contract:
// - Every operation answers through at most one of its blocks; an empty block is skipped.
//   Starts and event reports answer during the call, logins later on the main thread.
// - fbInitStatus is clear at launch and set once by the first start; never cleared. Before it is
//   set, logins and event reports fail with 60102 "facebook未初始化".
// - fbNonceCounter starts at 9000; each login that reaches the kit uses its value in the nonce
//   "zqsdk_fb_nonce<n>" and then adds one. A refused login uses no number.
// - A login succeeds only with an access token: the credential is the single-line JSON text of
//   {"accessToken", "authenticationToken", "limitValidType", "userID"} ("" for missing values;
//   "limitValidType" "0" when tracking is allowed, else "1"). A kit error fails with 60104 and
//   the error's description, a login without token (the player cancelled) with 60104
//   "第三方服务商或者登录令牌失败".
// - processOpenURL() hands the kit only URLs whose text begins with "fb" (case-sensitive).
// Thread-safety: the flag and the counter are atomic; the operations belong to the main thread,
// where the login completion runs too.

#include <cstdint>
#include <string>

#include "platform/base/Value.h"
#include "sdk/channels/ZQSDK_Component_ProcessorBase.h"

namespace platform {
class Application;
}

class ZQSDK_Facebook_Processor : public ZQSDK_Component_ProcessorBase {
 public:
  static constexpr int64_t kErrorNotStarted = 60102;
  static constexpr int64_t kErrorLogin = 60104;
  static constexpr int32_t kFirstNonce = 9000;

  ZQSDK_Facebook_Processor() = delete;

  static void initFacebookSDK(platform::Application& application,
                              const platform::Dictionary& options, const SucBlock& sucBlock,
                              const FailBlock& failBlock);
  static void processOpenURL(const platform::Url& url, const platform::Dictionary& options);
  // sucBlock gets the credential's JSON text.
  static void getFacebookUserinfo(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void setUserId(const std::string& userId);
  // Yes before iOS 14; from iOS 14 on only while app tracking is authorized.
  static bool checkTrackingAuthorization();
  static bool getFBSDKInitStatus();
  static bool isInstallFacebook();
  static bool isInstallFacebookMessage();
  // `event` is not used: the kit logs every purchase under its own name.
  static void eventReport_purchaseEvent(const std::string& event, const std::string& payment,
                                        const std::string& payment_code,
                                        const platform::Dictionary& ext, const SucBlock& sucBlock,
                                        const FailBlock& failBlock);
  static void eventReport_customEvent(const std::string& event, const platform::Dictionary& info,
                                      const SucBlock& sucBlock, const FailBlock& failBlock);

  // The number the next login will use.
  static int32_t fbNonceCounter();
  // Clears the started flag and sets the counter to 9000, as in a fresh process.
  static void resetForTesting();
};
