// The account component's launch hook, its user-id listener, the URL hand-off and the time-stamp
// check.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/KitRecorder.h"
#include "kits/TwitterKit.h"
#include "kits/VKSdk.h"
#include "platform/task/Clock.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/account/AccountTestSupport.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Url;

class LaunchTest : public AccountTest {
 protected:
  using AccountTest::AccountTest;
  std::shared_ptr<ZQLoginBiz> login = std::make_shared<ZQLoginBiz>();
};

class UnconfiguredLaunchTest : public LaunchTest {
 protected:
  UnconfiguredLaunchTest() : LaunchTest(withoutChannelKeys()) {}

  static Dictionary withoutChannelKeys() {
    Dictionary configuration = baseConfiguration();
    configuration.erase("vkAppId");
    configuration.set("twitter_app_secret", "  ");
    return configuration;
  }
};

TEST_F(LaunchTest, StartsTheChannelsAndFollowsTheUserId) {
  login->application(platform::Application::shared(), {{"launch", "options"}});
  EXPECT_TRUE(ZQSDK_Facebook_Processor::getFBSDKInitStatus());
  EXPECT_TRUE(kits::FacebookKit::shared().isLaunched());
  EXPECT_TRUE(ZQSDK_VK_Processor::vkInitStatus());
  EXPECT_TRUE(kits::VKSdk::shared().isInitialized());
  EXPECT_TRUE(ZQSDK_Twitter_Processor::twitterInitStatus());
  EXPECT_TRUE(kits::TwitterKit::shared().isStarted());

  ZQSDKInfoModel::singleton().setUserID("user-after-launch");
  EXPECT_EQ(kits::FacebookAppEvents::shared().userID(), "user-after-launch");
}

TEST_F(LaunchTest, AGoneComponentIsNoLongerTold) {
  login->application(platform::Application::shared(), {});
  login.reset();
  ZQSDKInfoModel::singleton().setUserID("user-without-listener");
  EXPECT_NE(kits::FacebookAppEvents::shared().userID(), "user-without-listener");
}

TEST_F(UnconfiguredLaunchTest, ChannelsThatCannotStartAreOnlyLogged) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture logs;
  login->application(platform::Application::shared(), {});
  EXPECT_TRUE(ZQSDK_Facebook_Processor::getFBSDKInitStatus());
  EXPECT_FALSE(ZQSDK_VK_Processor::vkInitStatus());
  EXPECT_FALSE(ZQSDK_Twitter_Processor::twitterInitStatus());
  EXPECT_TRUE(logs.contains(
      "ZQSDK_VK_Processor error,code:500003,error:未配置vk应用信息（vk后台应用编号、秘钥）"));
  EXPECT_TRUE(logs.contains(
      "ZQSDK_Twitter_Processor error,code:2000003,error:未配置twitter应用信息（后台应用编号、秘钥）"));
}

TEST_F(LaunchTest, EveryUrlGoesToTheChannelOfItsPrefixAndIsAnsweredYes) {
  struct Case {
    const char* url;
    const char* kit;  // the kit that gets it, or none
  };
  const Case cases[] = {
      {"fb123456://authorize?x=1", "facebook"},
      {"vk5550001://authorize#access_token=t", "vk"},
      {"vkanything", "vk"},
      {"twitterkit-tw-consumer-key://callback", "twitter"},
      {"line3rdp.com.sarvendel.test://authorize", "line"},
      {"FB123456://authorize", nullptr},
      {"VK5550001://authorize", nullptr},
      {"https://example.com/fb", nullptr},
  };
  const char* kits[] = {"facebook", "vk", "twitter", "line"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    size_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = kits::KitRecorder::read(kits[i]).size();
    EXPECT_TRUE(login->handleURL(Url{c.url}, platform::Application::shared(), {}));
    for (int i = 0; i < 4; ++i) {
      const size_t added = kits::KitRecorder::read(kits[i]).size() - before[i];
      EXPECT_EQ(added, c.kit != nullptr && std::string(c.kit) == kits[i] ? 1u : 0u) << kits[i];
    }
  }
}

TEST_F(LaunchTest, TimeStampIsOutOnlyStrictlyBeforeTheCurrentSecond) {
  platform::ManualClock clock;
  platform::ScopedClockOverride override(clock);
  clock.setNow(1700000000.75);
  LogCapture logs;
  EXPECT_FALSE(login->login_isTimeStampOut(1700000000));
  EXPECT_TRUE(login->login_isTimeStampOut(1699999999));
  EXPECT_FALSE(login->login_isTimeStampOut(1700000001));
  EXPECT_TRUE(logs.contains("login_isTimeStampOut:1700000000"));
}

}  // namespace
}  // namespace accounttest
