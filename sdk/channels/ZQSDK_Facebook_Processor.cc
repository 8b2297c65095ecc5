#include "sdk/channels/ZQSDK_Facebook_Processor.h"

#include <atomic>
#include <optional>

#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/FacebookLogin.h"
#include "platform/base/Format.h"
#include "platform/device/Authorization.h"
#include "platform/device/DeviceTraits.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_ViewTool.h"

namespace {

std::atomic<bool> g_fbInitStatus{false};
std::atomic<int32_t> g_fbNonceCounter{ZQSDK_Facebook_Processor::kFirstNonce};

constexpr char kNotStarted[] = "facebook未初始化";
constexpr char kNoToken[] = "第三方服务商或者登录令牌失败";

void succeed(const ZQSDK_Component_ProcessorBase::SucBlock& block, const std::string& message) {
  if (block) block(message);
}

void fail(const ZQSDK_Component_ProcessorBase::FailBlock& block, int64_t code,
          const std::string& message) {
  if (block) block(code, message);
}

std::string credentialText(const kits::FacebookLoginResult& result) {
  return ZQSDK_Tool::getJsonStrWithDic(platform::Dictionary{
      {"accessToken", result.token->tokenString},
      {"authenticationToken",
       result.authenticationToken ? result.authenticationToken->tokenString : ""},
      {"limitValidType", ZQSDK_Facebook_Processor::checkTrackingAuthorization() ? "0" : "1"},
      {"userID", result.token->userID}});
}

}  // namespace

void ZQSDK_Facebook_Processor::initFacebookSDK(platform::Application& /*application*/,
                                               const platform::Dictionary& options,
                                               const SucBlock& sucBlock,
                                               const FailBlock& /*failBlock*/) {
  if (g_fbInitStatus.load()) {
    succeed(sucBlock, "已初始化成功");
    return;
  }
  kits::FacebookKit& kit = kits::FacebookKit::shared();
  kit.didFinishLaunching(options);
  kits::FacebookAppEvents::shared().setUserID(ZQSDKInfoModel::singleton().userID());
  kit.setAdvertiserTrackingEnabled(true);
  kit.setAutoLogAppEventsEnabled(true);
  kit.setAdvertiserIDCollectionEnabled(true);
  kits::FacebookAppEvents::shared().activateApp();
  g_fbInitStatus.store(true);
  succeed(sucBlock, "facebook初始化成功");
}

void ZQSDK_Facebook_Processor::processOpenURL(const platform::Url& url,
                                              const platform::Dictionary& options) {
  if (url.text.starts_with("fb")) kits::FacebookKit::shared().openURL(url, options);
}

void ZQSDK_Facebook_Processor::getFacebookUserinfo(const SucBlock& sucBlock,
                                                   const FailBlock& failBlock) {
  if (!g_fbInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  kits::FacebookLoginManager manager;
  manager.logOut();
  kits::FacebookLoginConfiguration configuration{
      {"public_profile", "email"},
      kits::FacebookLoginTracking::kEnabled,
      platform::format("zqsdk_fb_nonce%d", g_fbNonceCounter.fetch_add(1))};
  manager.logIn(ZQSDK_ViewTool::getCurrentVC(), configuration,
                [sucBlock, failBlock](const kits::FacebookLoginResult& result,
                                      const std::optional<kits::KitError>& error) {
                  if (error) {
                    ZQ_LOG(platform::format("--- login fail, err: %@", error->description()));
                    fail(failBlock, kErrorLogin, error->description());
                  } else if (result.token) {
                    succeed(sucBlock, credentialText(result));
                  } else {
                    fail(failBlock, kErrorLogin, kNoToken);
                  }
                });
}

void ZQSDK_Facebook_Processor::setUserId(const std::string& userId) {
  kits::FacebookAppEvents::shared().setUserID(userId);
}

bool ZQSDK_Facebook_Processor::checkTrackingAuthorization() {
  if (!platform::systemVersionAtLeast(14)) return true;
  return platform::Authorization::trackingStatus() ==
         platform::TrackingAuthorizationStatus::kAuthorized;
}

bool ZQSDK_Facebook_Processor::getFBSDKInitStatus() { return g_fbInitStatus.load(); }

bool ZQSDK_Facebook_Processor::isInstallFacebook() {
  return platform::Application::shared().canOpenURL(platform::Url{"fbapi://"});
}

bool ZQSDK_Facebook_Processor::isInstallFacebookMessage() {
  return platform::Application::shared().canOpenURL(platform::Url{"fb-messenger-share-api://"});
}

void ZQSDK_Facebook_Processor::eventReport_purchaseEvent(
    const std::string& /*event*/, const std::string& payment, const std::string& payment_code,
    const platform::Dictionary& ext, const SucBlock& sucBlock, const FailBlock& failBlock) {
  if (!g_fbInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  kits::FacebookAppEvents::shared().logPurchase(platform::Value(payment).doubleValue(),
                                                payment_code, ext);
  succeed(sucBlock, "购买事件上报成功");
}

void ZQSDK_Facebook_Processor::eventReport_customEvent(const std::string& event,
                                                       const platform::Dictionary& info,
                                                       const SucBlock& sucBlock,
                                                       const FailBlock& failBlock) {
  if (!g_fbInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  kits::FacebookAppEvents::shared().logEvent(event, info);
  succeed(sucBlock, platform::format("facebook 自定义事件%@上报成功", event));
}

int32_t ZQSDK_Facebook_Processor::fbNonceCounter() { return g_fbNonceCounter.load(); }

void ZQSDK_Facebook_Processor::resetForTesting() {
  g_fbInitStatus.store(false);
  g_fbNonceCounter.store(kFirstNonce);
}
