/*
 * Bridges a block-based sign-in call to the system's delegate callbacks. loginWithAppleID() parks
 * both blocks in the shared instance and starts a controller, which later calls one of the
 * authorizationController_ methods; that method copies the parked block it needs and answers with
 * JSON text or an error code and message. Answering does not clear the parked blocks.
 */
#include "sdk/account/ZQSDK_AppleLogin.h"

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/DeviceTraits.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_ViewTool.h"

namespace {

// Copies the bytes unchanged, without checking that they are UTF-8. A value that is not data gives
// "", so "identityToken" stays in the JSON.
std::string utf8Text(const platform::Value& data) {
  if (!data.isData()) return "";
  return std::string(data.data()->begin(), data.data()->end());
}

}  // namespace

ZQSDK_AppleLogin& ZQSDK_AppleLogin::ShareInstance() {
  // Owned by a shared pointer, so that the controller can hold its delegate weakly.
  static platform::NoDestructor<std::shared_ptr<ZQSDK_AppleLogin>> instance(new ZQSDK_AppleLogin());
  return **instance;
}

void ZQSDK_AppleLogin::loginWithAppleID(const SucBlock& sucBlock, const FailBlock& failBlock) {
  setO_getInfo_handleFailBlock(failBlock);
  setO_getInfo_handleSucBlock(sucBlock);
  // This failure is delivered before loginWithAppleID() returns, so callers must have their own
  // state ready beforehand.
  if (!platform::systemVersionAtLeast(13)) {
    if (failBlock) failBlock(kErrorSystemTooOld, "仅支持iOS13及以上的系统");
    return;
  }
  platform::AppleIDAuthorizationRequest request = platform::AppleIDProvider().createRequest();
  // Name and e-mail are requested but do not enter the JSON that the success block gets.
  request.requestedScopes = {platform::AuthorizationScope::kFullName,
                             platform::AuthorizationScope::kEmail};
  std::shared_ptr<platform::AuthorizationController> controller =
      platform::AuthorizationController::create({request});
  // Both roles must be set before performRequests(), as the controller finds its window and
  // delivers its answer through them.
  controller->setDelegate(shared_from_this());
  controller->setPresentationContextProvider(shared_from_this());
  controller->performRequests();
}

std::shared_ptr<platform::Window> ZQSDK_AppleLogin::presentationAnchorForAuthorizationController(
    platform::AuthorizationController& /*controller*/) {
  return ZQSDK_ViewTool::getAppWindow();
}

void ZQSDK_AppleLogin::authorizationController_didCompleteWithAuthorization(
    platform::AuthorizationController& /*controller*/,
    const platform::Authorization& authorization) {
  // Copies: a block may start the next sign-in, which replaces the pending ones.
  const SucBlock sucBlock = o_getInfo_handleSucBlock_;
  const FailBlock failBlock = o_getInfo_handleFailBlock_;
  const std::shared_ptr<const platform::AppleIDCredential> credential =
      authorization.appleIDCredential;
  // Set only for an Apple ID credential; the reads below depend on this check.
  if (!credential) {
    if (failBlock) failBlock(kErrorAuthorization, "授权信息不符");
    return;
  }
  ZQ_LOG("AppleLogin 信息");
  ZQ_LOG(platform::format("state: %@", credential->state));
  ZQ_LOG(platform::format("userID: %@", credential->user));
  ZQ_LOG(platform::format("fullName: %@", credential->fullName));
  ZQ_LOG(platform::format("email: %@", credential->email));
  ZQ_LOG(platform::format("realUserStatus: %@", credential->realUserStatus));
  if (sucBlock) {
    sucBlock(ZQSDK_Tool::getJsonStrWithDic(platform::Dictionary{
        {"identityToken", utf8Text(credential->identityToken)}, {"userID", credential->user}}));
  }
}

void ZQSDK_AppleLogin::authorizationController_didCompleteWithError(
    platform::AuthorizationController& /*controller*/, const platform::AuthorizationError& error) {
  const FailBlock failBlock = o_getInfo_handleFailBlock_;
  const std::string text = errorText(error.code);
  ZQ_LOG(text);
  if (failBlock) failBlock(kErrorAuthorization, text);
}

// The caller gets 40102 for each of these codes, so only the text tells a cancelled request from a
// failed one.
std::string ZQSDK_AppleLogin::errorText(int64_t code) {
  switch (code) {
    case platform::kAuthorizationErrorUnknown:
      return "授权请求失败未知原因";
    case platform::kAuthorizationErrorCanceled:
      return "用户取消了授权请求";
    case platform::kAuthorizationErrorInvalidResponse:
      return "授权请求响应无效";
    case platform::kAuthorizationErrorNotHandled:
      return "未能处理授权请求";
    case platform::kAuthorizationErrorFailed:
      return "授权请求失败";
    default:
      return "登录失败";
  }
}

void ZQSDK_AppleLogin::resetForTesting() {
  ZQSDK_AppleLogin& instance = ShareInstance();
  instance.o_getInfo_handleSucBlock_ = nullptr;
  instance.o_getInfo_handleFailBlock_ = nullptr;
}
