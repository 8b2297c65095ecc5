// The facade's account operations and its launch and URL hooks.

#include "sdk/account/ZQAppleBiz.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/account/ZQLogoutBiz.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

// The one `type` that loginThird() handles itself: loginThird(5, handler) does the same as
// getGameCenterUserID(handler), while any other number is passed on to the login component
// unchecked.
constexpr int64_t kLoginTypeGameCenter = 5;

}  // namespace

void ZQPublicSDK::requestZQAccount(const std::string& accountToken,
                                   const ZQSDK_CompletionHandler& handler) {
  // Like the other account operations here, this hands the caller's handler on unchanged; the
  // facade neither calls it nor keeps it.
  loginBiz()->requestZQAccount(accountToken, handler);
}

void ZQPublicSDK::bindAccount(const std::string& accountToken,
                              const ZQSDK_CompletionHandler& handler) {
  loginBiz()->bindAccount(accountToken, handler);
}

void ZQPublicSDK::unBindAccount(const std::string& accountToken,
                                const ZQSDK_CompletionHandler& handler) {
  loginBiz()->unBindAccount(accountToken, handler);
}

void ZQPublicSDK::logOutUserInfo(const ZQSDK_CompletionHandler& handler) {
  loginBiz()->logOutUserInfo(handler);
}

void ZQPublicSDK::cancelLogOutUserInfo(const ZQSDK_CompletionHandler& handler) {
  loginBiz()->cancelLogOutUserInfo(handler);
}

void ZQPublicSDK::loginThird(int64_t type, const ZQSDK_CompletionHandler& handler) {
  // Game Center sign-in lives with the purchase component, not with the login component.
  if (type == kLoginTypeGameCenter) {
    appleBiz()->getGameCenterUserID(handler);
  } else {
    loginBiz()->loginThird(type, handler);
  }
}

void ZQPublicSDK::requestAutoLoginWithHandler(const ZQSDK_CompletionHandler& handler) {
  loginBiz()->requestAutoLoginWithHandler(handler);
}

void ZQPublicSDK::getGameCenterUserID(const ZQSDK_CompletionHandler& handler) {
  appleBiz()->getGameCenterUserID(handler);
}

bool ZQPublicSDK::IsTimeStampOut(int64_t timeStamp) {
  // The time limit is decided by the login component; nothing is compared here.
  return loginBiz()->login_isTimeStampOut(timeStamp);
}

void ZQPublicSDK::logoutThird(int64_t type, const ZQSDK_CompletionHandler& handler) {
  // Unlike loginThird(), every type takes the same way here, Game Center's included.
  logoutBiz()->logoutThird(type, handler);
}

bool ZQPublicSDK::handleURL(const platform::Url& url, platform::Application& application,
                            const platform::Dictionary& options) {
  // Both are asked, whatever the first answers.
  const bool byLogin = loginBiz()->handleURL(url, application, options);
  // Kept in a variable of its own: with both calls written directly around the ||, a URL accepted
  // by the login component would never reach analytics.
  const bool byAnalytics = analyticBiz()->handleURL(url, application, options);
  return byLogin || byAnalytics;
}

void ZQPublicSDK::application(platform::Application& application,
                              const platform::Dictionary& options) {
  // The launch hooks run one after another in this order, login, push setup, then analytics, each
  // with the same application and options.
  loginBiz()->application(application, options);
  ZQDeviceBiz::setupPushWithApplication(application, options);
  analyticBiz()->application(application, options);
}
