// The VK channel: its start from "vkAppId", its login through the kit's stored login or an
// authorization, its failure codes, its sign-out, its URL prefix, and the take-over of the
// pending blocks.

#include <gtest/gtest.h>

#include <string>

#include "kits/KitRecorder.h"
#include "kits/VKSdk.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "tests/channels/LoginChannelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace channeltest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

const Dictionary kToken{{"access_token", "vk-token-1"}, {"user_id", "vk-user-1"}};

Value credential(const Dictionary& token) {
  return Dictionary{{"access_token", token["access_token"]}, {"user_id", token["user_id"]}};
}

class VKTest : public LoginChannelTest {
 protected:
  using LoginChannelTest::LoginChannelTest;

  ZQSDK_VK_Processor& vk() { return ZQSDK_VK_Processor::ShareInstance(); }
  void start() { vk().initVKSDK({}, {}); }
  void login(Answers& answers) { vk().getVKUserInfo(answers.sucBlock(), answers.failBlock()); }
  static size_t authorizations() { return kits::KitRecorder::read("vk", "authorize").size(); }
};

class UnconfiguredVKTest : public VKTest {
 protected:
  UnconfiguredVKTest() : VKTest(Dictionary{{"vkAppId", " \t"}}) {}
};

TEST_F(VKTest, StartsOnceFromTheConfiguredAppId) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture logs;
  Answers first;
  vk().initVKSDK(first.sucBlock(), first.failBlock());
  ASSERT_EQ(first.successes, (std::vector<Value>{"VK初始化成功"}));
  EXPECT_TRUE(ZQSDK_VK_Processor::vkInitStatus());
  EXPECT_EQ(kits::KitRecorder::read("vk", "initialize")[0]["appId"], Value("5550001"));
  EXPECT_TRUE(logs.contains("VKSDK Version--》5.131"));

  Answers second;
  vk().initVKSDK(second.sucBlock(), second.failBlock());
  EXPECT_EQ(second.successes, (std::vector<Value>{"已初始化"}));
  EXPECT_EQ(kits::KitRecorder::read("vk", "initialize").size(), 1u);
}

TEST_F(UnconfiguredVKTest, StartWithoutAppIdFailsAndLaterCallsAreRefused) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture logs;
  Answers started;
  vk().initVKSDK(started.sucBlock(), started.failBlock());
  ASSERT_EQ(started.failures.size(), 1u);
  EXPECT_EQ(started.failures[0].first, 500003);
  EXPECT_EQ(started.failures[0].second, "未配置vk应用信息（vk后台应用编号、秘钥）");
  EXPECT_TRUE(logs.contains("VKSDK Version--》5.131"));
  EXPECT_FALSE(ZQSDK_VK_Processor::vkInitStatus());

  Answers loggedIn;
  login(loggedIn);
  Answers signedOut;
  ZQSDK_VK_Processor::resetUserInfoWithSucCallBack(signedOut.sucBlock(), signedOut.failBlock());
  const std::pair<int64_t, std::string> notStarted{500004, "vkSDK未初始化"};
  EXPECT_EQ(loggedIn.failures, (std::vector{notStarted}));
  EXPECT_EQ(signedOut.failures, (std::vector{notStarted}));
  EXPECT_TRUE(kits::KitRecorder::read("vk", "wakeUpSession").empty());
}

TEST_F(VKTest, StoredAuthorizedLoginAnswersWithoutAnAuthorization) {
  device().setSettingForTesting("vkStoredLogin", kToken);
  start();
  Answers answers;
  login(answers);
  EXPECT_EQ(answers.count(), 0u);  // the kit answers later
  ASSERT_TRUE(answers.waitFor());
  ASSERT_EQ(answers.successes.size(), 1u);
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(answers.successes[0]), credential(kToken));
  EXPECT_EQ(authorizations(), 0u);
  const auto wakeUps = kits::KitRecorder::read("vk", "wakeUpSession");
  ASSERT_EQ(wakeUps.size(), 1u);
  EXPECT_EQ(wakeUps[0]["permissions"],
            Value(Array{"friends", "wall", "photos", "nohttps", "email", "docs"}));
}

TEST_F(VKTest, WithoutStoredLoginTheAnswerDependsOnTheVkApp) {
  start();
  Answers withoutApp;
  login(withoutApp);
  ASSERT_TRUE(withoutApp.waitFor());
  EXPECT_EQ(withoutApp.failures,
            (std::vector<std::pair<int64_t, std::string>>{{500002, "设备未安装vk应用"}}));
  EXPECT_EQ(authorizations(), 0u);

  device().setSettingForTesting("installedApps", Array{"vkauthorize"});
  device().setSettingForTesting("vkAuthorization", kToken);
  Answers withApp;
  login(withApp);
  ASSERT_TRUE(withApp.waitFor());
  ASSERT_EQ(withApp.successes.size(), 1u);
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(withApp.successes[0]), credential(kToken));
  EXPECT_EQ(authorizations(), 1u);
}

TEST_F(VKTest, AuthorizationOutcomes) {
  struct Case {
    const char* name;
    Value authorization;
    Value wakeUpError;
    bool success;
    std::string failure;
  };
  const Case cases[] = {
      {"token", kToken, Value(), true, ""},
      {"wake-up error, then a token", kToken, Dictionary{{"code", 5}, {"message", "offline"}},
       true, ""},
      {"finished with an error",
       Dictionary{{"error", Dictionary{{"code", 2}, {"message", "denied"}}}}, Value(), false,
       "error:Error Domain=VKSdkErrorDomain Code=2 \"denied\""},
      {"finished without token or error", Value(), Value(), false, "error:(null)"},
      {"user authorization failed", Dictionary{{"userAuthorizationFailed", true}}, Value(), false,
       "获取vk用户信息失败"},
  };
  device().setSettingForTesting("installedApps", Array{"vkauthorize"});
  start();
  ZQSDKInfoModel::singleton().setCanlog(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kits::VKSdk::shared().forceLogout();
    device().setSettingForTesting("vkAuthorization", c.authorization);
    device().setSettingForTesting("vkWakeUpError", c.wakeUpError);
    LogCapture logs;
    Answers answers;
    login(answers);
    ASSERT_TRUE(answers.waitFor());
    if (c.success) {
      ASSERT_EQ(answers.successes.size(), 1u);
      EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(answers.successes[0]), credential(kToken));
    } else {
      ASSERT_EQ(answers.failures.size(), 1u);
      EXPECT_EQ(answers.failures[0].first, 500001);
      EXPECT_EQ(answers.failures[0].second, c.failure);
    }
    EXPECT_EQ(logs.contains("wakeUpSessioncompleteBlock:"), !c.wakeUpError.isAbsent());
  }
}

TEST_F(VKTest, SecondLoginTakesOverTheAuthorizationAnswersButNotTheWakeUp) {
  device().setSettingForTesting("installedApps", Array{"vkauthorize"});
  device().setSettingForTesting("vkAuthorization", kToken);
  start();
  Answers first;
  Answers second;
  login(first);
  login(second);
  ASSERT_TRUE(second.waitFor(2));
  EXPECT_EQ(first.count(), 0u);
  EXPECT_EQ(second.successes.size(), 2u);

  // The wake-up answers the blocks of its own call: with a stored login, each login keeps its own.
  Answers third;
  Answers fourth;
  login(third);
  login(fourth);
  ASSERT_TRUE(fourth.waitFor() && third.waitFor());
  EXPECT_EQ(third.successes.size(), 1u);
  EXPECT_EQ(fourth.successes.size(), 1u);
  EXPECT_EQ(authorizations(), 2u);
}

TEST_F(VKTest, SignOutForgetsTheKitsLogin) {
  device().setSettingForTesting("vkStoredLogin", kToken);
  start();
  Answers answers;
  ZQSDK_VK_Processor::resetUserInfoWithSucCallBack(answers.sucBlock(), answers.failBlock());
  EXPECT_EQ(answers.successes, (std::vector<Value>{"vkSDK账号退出"}));
  EXPECT_FALSE(kits::VKSdk::shared().accessToken().has_value());

  Answers loggedIn;
  login(loggedIn);
  ASSERT_TRUE(loggedIn.waitFor());
  EXPECT_EQ(loggedIn.failures.size(), 1u);  // no stored login left, and no VK app
}

TEST_F(VKTest, OnlyUrlsBeginningWithLowerCaseVkReachTheKit) {
  start();
  const std::pair<const char*, bool> cases[] = {
      {"vk5550001://authorize#access_token=x", true}, {"vkontakte", true},
      {"VK5550001://authorize", false}, {"Vk1://", false}, {"avk://", false},
  };
  for (const auto& [url, handed] : cases) {
    SCOPED_TRACE(url);
    const size_t before = kits::KitRecorder::read("vk", "processOpenURL").size();
    ZQSDK_VK_Processor::processOpenURL(
        platform::Url{url},
        {{"UIApplicationOpenURLOptionsSourceApplicationKey", "com.vk.vkclient"}});
    const auto records = kits::KitRecorder::read("vk", "processOpenURL");
    ASSERT_EQ(records.size() - before, handed ? 1u : 0u);
    if (handed) {
      EXPECT_EQ(records.back()["sourceApplication"], Value("com.vk.vkclient"));
    }
  }
}

}  // namespace
}  // namespace channeltest
