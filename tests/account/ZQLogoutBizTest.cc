// Sign-out from an outside identity: the identity's kit by type, the analytics tracker for every
// type, the publisher login untouched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/AnalyticsTracker.h"
#include "kits/FacebookKit.h"
#include "kits/FacebookLogin.h"
#include "kits/KitRecorder.h"
#include "kits/VKSdk.h"
#include "sdk/account/ZQLogoutBiz.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/account/AccountTestSupport.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Value;

class LogoutTest : public TestDeviceFixture {
 protected:
  LogoutTest() {
    testDevice.writeSdkConfiguration(baseConfiguration());
    resetProcessState();
    kits::AnalyticsTracker::shared().start("0123456789abcdef0123456789abcdef",
                                           "https://receiver.sarvendel.test");
  }
  ~LogoutTest() override { resetProcessState(); }

  // Counts everything recorded so far for the call, not just what the current step added. Callers
  // either subtract an earlier reading or rely on the records starting empty in each test.
  static size_t callsOf(std::string_view kit, std::string_view call) {
    return kits::KitRecorder::read(kit, call).size();
  }

  ZQLogoutBiz logout;
};

TEST_F(LogoutTest, SignsOutOfTheIdentitysKitAndTheTrackerAndAnswersOnce) {
  ZQSDK_VK_Processor::ShareInstance().initVKSDK({}, {});
  struct Case {
    int64_t type;
    size_t vkLogouts;
    size_t facebookLogouts;
  };
  // Type 3 belongs to VK and type 2 to Facebook, while 16 and 0 touch neither kit and still have
  // to succeed. Thus {3, 1, 0} reads as one more VK sign-out and no Facebook one.
  const Case cases[] = {{3, 1, 0}, {2, 0, 1}, {16, 0, 0}, {0, 0, 0}};
  // A running total, unlike the differences taken for the two kits: the tracker is signed out in
  // each case, so its count goes 1, 2, 3, 4.
  size_t trackerLogouts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const size_t vkBefore = callsOf("vk", "forceLogout");
    const size_t facebookBefore = callsOf(kits::kFacebookKitName, "logOut");
    HandlerCalls calls;
    logout.logoutThird(c.type, calls.handler());
    ++trackerLogouts;
    // Nothing is pumped between the call and this check, so the handler has to be answered before
    // logoutThird returns.
    ASSERT_EQ(calls.count(), 1u);
    EXPECT_TRUE(calls.last().success);
    EXPECT_TRUE(calls.last().result.empty());
    EXPECT_EQ(callsOf("vk", "forceLogout") - vkBefore, c.vkLogouts);
    EXPECT_EQ(callsOf(kits::kFacebookKitName, "logOut") - facebookBefore, c.facebookLogouts);
    EXPECT_EQ(callsOf("analytics", "logout"), trackerLogouts);
  }
}

TEST_F(LogoutTest, KeepsThePublisherLoginAndForgetsTheKitsTokens) {
  testDevice.device().setSettingForTesting(
      "vkStoredLogin", Dictionary{{"access_token", "vk-token"}, {"user_id", "vk-1"}});
  ZQSDK_VK_Processor::ShareInstance().initVKSDK({}, {});
  ZQCache::saveToken("login-token");
  ZQSDKInfoModel::singleton().setUserID("user-7");
  // Shows that the stored login was really taken up at the start. Without this, the check after
  // the sign-out would pass even if there had never been a token.
  ASSERT_TRUE(kits::VKSdk::shared().accessToken().has_value());

  // The empty handler is deliberate input here: signing out must also work when nobody waits for
  // the answer.
  logout.logoutThird(3, {});
  EXPECT_FALSE(kits::VKSdk::shared().accessToken().has_value());
  EXPECT_EQ(ZQCache::getToken(), Value("login-token"));
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), "user-7");
}

// No initVKSDK call comes first, so type 3 must leave the VK kit alone and still reach the
// tracker.
TEST_F(LogoutTest, VkSignOutBeforeTheStartOnlySignsOutOfTheTracker) {
  logout.logoutThird(3, {});
  EXPECT_EQ(callsOf("vk", "forceLogout"), 0u);
  EXPECT_EQ(callsOf("analytics", "logout"), 1u);
}

}  // namespace
}  // namespace accounttest
