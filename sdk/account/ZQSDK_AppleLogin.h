#pragma once
// The Sign in with Apple channel: runs the system's Apple ID authorization and turns its
// credential into the JSON text that the account component posts as login type 7.
//
// Contract:
// - loginWithAppleID() stores its blocks as the pending ones; the system's answer goes to the
//   pending blocks, so a second sign-in started before the first has answered takes both
//   answers over. Before iOS 13 it fails at once with 40101 "仅支持iOS13及以上的系统" and shows
//   nothing.
// - An Apple ID credential gives the single-line JSON text of {"identityToken" (UTF-8 text of
//   the token), "userID"}, "" for missing values. A credential of another kind gives 40102
//   "授权信息不符"; an authorization error 40102 with the text of its code (1000 to 1004, else
//   "登录失败").
// - The credential's state, user, full name, e-mail and real-user status are logged; its
//   authorization code and identity token never are.
// Thread-safety: main thread only; the system answers there too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/AuthorizationController.h"

class ZQSDK_AppleLogin : public platform::AuthorizationControllerDelegate,
                         public platform::AuthorizationControllerPresentationContextProviding,
                         public std::enable_shared_from_this<ZQSDK_AppleLogin> {
 public:
  using SucBlock = std::function<void(const std::string& credential)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorSystemTooOld = 40101;
  static constexpr int64_t kErrorAuthorization = 40102;

  static ZQSDK_AppleLogin& ShareInstance();

  void loginWithAppleID(const SucBlock& sucBlock, const FailBlock& failBlock);

  std::shared_ptr<platform::Window> presentationAnchorForAuthorizationController(
      platform::AuthorizationController& controller) override;
  void authorizationController_didCompleteWithAuthorization(
      platform::AuthorizationController& controller,
      const platform::Authorization& authorization) override;
  void authorizationController_didCompleteWithError(
      platform::AuthorizationController& controller,
      const platform::AuthorizationError& error) override;

  const SucBlock& o_getInfo_handleSucBlock() const { return o_getInfo_handleSucBlock_; }
  void setO_getInfo_handleSucBlock(SucBlock block) { o_getInfo_handleSucBlock_ = std::move(block); }
  const FailBlock& o_getInfo_handleFailBlock() const { return o_getInfo_handleFailBlock_; }
  void setO_getInfo_handleFailBlock(FailBlock block) {
    o_getInfo_handleFailBlock_ = std::move(block);
  }

  // The text of an authorization error code.
  static std::string errorText(int64_t code);
  // Clears the pending blocks, as in a fresh process.
  static void resetForTesting();

 private:
  ZQSDK_AppleLogin() = default;

  SucBlock o_getInfo_handleSucBlock_;
  FailBlock o_getInfo_handleFailBlock_;
};
