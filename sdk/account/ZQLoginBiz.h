#pragma once
// The account component: signs a player in through an outside identity or as a guest and
// exchanges the identity for an account token (login by type), exchanges an account token for
// the game account (account login), signs in again with the stored login token (automatic
// login), binds and unbinds identities, requests the account's deletion and its cancellation,
// starts the Facebook, VK and Twitter channels at launch, hands opened URLs to the four identity
// channels and keeps the Facebook app-events user id equal to the SDK's user id.
//
// Contract:
// - Make it with std::make_shared: the channels' answers hold it weakly and reach it only while
//   it lives; a request in flight keeps it alive until its answer.
// - Handlers get (flag, dictionary): the server's answer as received with the HTTP client's
//   flag (its "code" is 200), the HTTP client's failure dictionary, or a local failure
//   {"result": {"code", "msg"}}. Each operation calls its handler, when given, once.
// - Login by type keeps its handler as loginBlock, which each login by type replaces: every
//   later result of an earlier login by type goes to the newest handler.
// - Only account login and automatic login store the user id and the login token. Account login
//   answers the handler first and stores afterwards; automatic login stores first. An automatic
//   login answered with code 10002 stores "" as the login token; other failures keep it.
// - SDK steps 10101, 10103 (and the channel's code), 10104, 10106/10107, 10120, 10121/10122 are
//   reported; no step report and no log line carries a credential (ZQCredentialFilter).
// - At creation it does not yet listen for user-id changes: application() registers it.
// Thread-safety: main thread; channel answers and HTTP completions arrive there.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "sdk/core/ZQSDKInfoModel.h"

namespace platform {
class Application;
}

class ZQLoginBiz : public ZQInfoModelNotify, public std::enable_shared_from_this<ZQLoginBiz> {
 public:
  ZQLoginBiz() = default;
  ~ZQLoginBiz() override;
  ZQLoginBiz(const ZQLoginBiz&) = delete;
  ZQLoginBiz& operator=(const ZQLoginBiz&) = delete;

  void loginThird(int64_t type, const ZQSDK_CompletionHandler& handler);
  void requestZQAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void requestAutoLoginWithHandler(const ZQSDK_CompletionHandler& handler);
  void bindAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void unBindAccount(const std::string& accountToken, const ZQSDK_CompletionHandler& handler);
  void logOutUserInfo(const ZQSDK_CompletionHandler& handler);
  void cancelLogOutUserInfo(const ZQSDK_CompletionHandler& handler);
  // Yes when the device's current Unix second is strictly after `timeStamp`.
  bool login_isTimeStampOut(int64_t timeStamp);
  void notifyUserIDChange(const std::string& userID) override;
  // Offers the URL to the Facebook, VK, Twitter and LINE channels, in this order; always true.
  bool handleURL(const platform::Url& url, platform::Application& application,
                 const platform::Dictionary& options);
  // The launch hook: starts Facebook, listens for user-id changes, starts VK and Twitter.
  void application(platform::Application& application, const platform::Dictionary& options);

  // The steps of the login by type.
  void guestLogin();
  void requestAccountToken(int64_t type, const platform::Dictionary& param);
  void c_getThirdSDKInfoFail(int64_t code, const std::string& msg);
  // `step`: 1 the channel failed, 2 the login server answered.
  void returnResult(bool success, const platform::Dictionary& dic, int step);

  const ZQSDK_CompletionHandler& loginBlock() const { return loginBlock_; }
  void setLoginBlock(ZQSDK_CompletionHandler block) { loginBlock_ = std::move(block); }

 private:
  // Posts `parameters` to the login server's `path`; the handler gets YES and the answer, or NO
  // and {"result": {"msg", "code"}} of the answer.
  void postAnswered(const std::string& path, const platform::Dictionary& parameters,
                    const ZQSDK_CompletionHandler& handler);

  ZQSDK_CompletionHandler loginBlock_;
};
