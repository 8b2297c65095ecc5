/*
 * Picks the identity's sign-out by login type, then signs out of analytics and answers without
 * waiting for either.
 */
#include "sdk/account/ZQLogoutBiz.h"

#include "kits/AnalyticsTracker.h"
#include "kits/FacebookLogin.h"
#include "platform/base/Format.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQHelper.h"

namespace {

constexpr int64_t kLoginFacebook = 2;
constexpr int64_t kLoginVK = 3;

}  // namespace

void ZQLogoutBiz::logoutThird(int64_t type, const ZQSDK_CompletionHandler& handler) {
  ZQ_LOG(platform::format("loginThird:%ld", type));
  if (type == kLoginVK) {
    // Both callbacks are passed empty, so VK's outcome goes unnoticed.
    ZQSDK_VK_Processor::resetUserInfoWithSucCallBack({}, {});
  } else if (type == kLoginFacebook) {
    facebookLogout();
  }
  kits::AnalyticsTracker::shared().logout();
  if (handler) handler(true, {});
}

void ZQLogoutBiz::facebookLogout() { kits::FacebookLoginManager().logOut(); }
