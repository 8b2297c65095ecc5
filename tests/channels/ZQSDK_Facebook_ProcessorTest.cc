// The Facebook channel: its one start, its login with the nonce counter and the credential, the
// tracking branch by system version, its URL prefix and its event reports.

#include <gtest/gtest.h>

#include <string>

#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/FacebookLogin.h"
#include "kits/KitRecorder.h"
#include "platform/ui/Application.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "tests/channels/LoginChannelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace channeltest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class FacebookTest : public LoginChannelTest {
 protected:
  void start(Answers& answers) {
    ZQSDK_Facebook_Processor::initFacebookSDK(platform::Application::shared(),
                                              {{"launch", "x"}}, answers.sucBlock(),
                                              answers.failBlock());
  }
  void start() {
    Answers ignored;
    start(ignored);
  }
  void scriptIdentity() {
    device().setSettingForTesting("facebookLogin",
                                  Dictionary{{"userID", "fb-77"},
                                             {"accessToken", "fb-access-77"},
                                             {"authenticationToken", "fb-auth-77"}});
  }
  static std::vector<std::string> noncesUsed() {
    std::vector<std::string> nonces;
    for (const Dictionary& record : kits::KitRecorder::read(kits::kFacebookKitName, "logIn")) {
      nonces.push_back(record["nonce"].textOr());
    }
    return nonces;
  }
};

TEST_F(FacebookTest, StartsTheKitOnceWithTheSharedUserId) {
  ZQSDKInfoModel::singleton().setUserID("user-at-launch");
  Answers first;
  start(first);
  ASSERT_EQ(first.successes.size(), 1u);
  EXPECT_EQ(first.successes[0], Value("facebook初始化成功"));
  EXPECT_TRUE(ZQSDK_Facebook_Processor::getFBSDKInitStatus());
  kits::FacebookKit& kit = kits::FacebookKit::shared();
  EXPECT_TRUE(kit.isAdvertiserTrackingEnabled());
  EXPECT_TRUE(kit.isAutoLogAppEventsEnabled());
  EXPECT_TRUE(kit.isAdvertiserIDCollectionEnabled());
  EXPECT_EQ(kits::FacebookAppEvents::shared().userID(), "user-at-launch");
  EXPECT_EQ(kits::KitRecorder::read(kits::kFacebookKitName, "activateApp").size(), 1u);

  Answers second;
  start(second);
  ASSERT_EQ(second.successes.size(), 1u);
  EXPECT_EQ(second.successes[0], Value("已初始化成功"));
  EXPECT_TRUE(second.failures.empty());
  EXPECT_EQ(kits::KitRecorder::read(kits::kFacebookKitName, "didFinishLaunching").size(), 1u);
}

TEST_F(FacebookTest, LoginBeforeTheStartIsRefusedWithoutUsingANonce) {
  Answers answers;
  ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
  ASSERT_EQ(answers.failures.size(), 1u);
  EXPECT_EQ(answers.failures[0], std::make_pair(int64_t{60102}, std::string("facebook未初始化")));
  EXPECT_EQ(ZQSDK_Facebook_Processor::fbNonceCounter(), 9000);
  EXPECT_TRUE(noncesUsed().empty());
}

TEST_F(FacebookTest, EachLoginLogsOutFirstAndUsesTheNextNonce) {
  start();
  scriptIdentity();
  Answers answers;
  ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
  ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
  ASSERT_TRUE(answers.waitFor(2));
  EXPECT_EQ(noncesUsed(), (std::vector<std::string>{"zqsdk_fb_nonce9000", "zqsdk_fb_nonce9001"}));
  EXPECT_EQ(ZQSDK_Facebook_Processor::fbNonceCounter(), 9002);

  const auto records = kits::KitRecorder::read(kits::kFacebookKitName);
  std::vector<std::string> calls;
  for (const Dictionary& record : records) {
    const std::string call = record["call"].textOr();
    if (call == "logIn" || call == "logOut") calls.push_back(call);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"logOut", "logIn", "logOut", "logIn"}));
  const Dictionary logIn = kits::KitRecorder::read(kits::kFacebookKitName, "logIn")[0];
  EXPECT_EQ(logIn["permissions"], Value(Array{"public_profile", "email"}));
  EXPECT_EQ(logIn["tracking"], Value(0));
}

TEST_F(FacebookTest, CredentialCarriesBothTokensAndTheTrackingFlagOfTheSystem) {
  struct Case {
    const char* systemVersion;
    const char* tracking;
    const char* limitValidType;
  };
  const Case cases[] = {
      {"13.7", "denied", "0"},       {"13.7", "authorized", "0"},
      {"14.0", "denied", "1"},       {"14.0", "notDetermined", "1"},
      {"14.5", "authorized", "0"},   {"16.4", "restricted", "1"},
  };
  start();
  scriptIdentity();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemVersion) + " " + c.tracking);
    device().setSettingForTesting("systemVersion", c.systemVersion);
    device().setSettingForTesting("trackingAuthorization", c.tracking);
    Answers answers;
    ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(answers.successes.size(), 1u);
    const std::string text = answers.successes[0].textOr();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(text),
              Value(Dictionary{{"accessToken", "fb-access-77"},
                               {"authenticationToken", "fb-auth-77"},
                               {"limitValidType", c.limitValidType},
                               {"userID", "fb-77"}}));
  }
}

TEST_F(FacebookTest, LoginFailuresCarry60104) {
  struct Case {
    const char* name;
    Value script;
    const char* text;
  };
  const Case cases[] = {
      {"cancelled", Dictionary{{"cancel", true}}, "第三方服务商或者登录令牌失败"},
      {"no identity on the device", Value(), "第三方服务商或者登录令牌失败"},
      {"kit error", Dictionary{{"error", Dictionary{{"code", 308}, {"message", "keychain"}}}},
       "Error Domain=com.facebook.sdk.login Code=308 \"keychain\""},
  };
  start();
  ZQSDKInfoModel::singleton().setCanlog(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device().setSettingForTesting("facebookLogin", c.script);
    LogCapture logs;
    Answers answers;
    ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
    ASSERT_TRUE(answers.waitFor());
    ASSERT_EQ(answers.failures.size(), 1u);
    EXPECT_EQ(answers.failures[0], std::make_pair(int64_t{60104}, std::string(c.text)));
    EXPECT_EQ(logs.contains("--- login fail, err: "), std::string(c.name) == "kit error");
  }
}

TEST_F(FacebookTest, OnlyUrlsBeginningWithLowerCaseFbReachTheKit) {
  const std::pair<const char*, bool> cases[] = {
      {"fb123456://authorize", true}, {"fb", true},           {"fbapi://x", true},
      {"FB123456://authorize", false}, {"Fb1://", false},     {"xfb1://", false},
      {"https://facebook.com", false},
  };
  for (const auto& [url, handed] : cases) {
    SCOPED_TRACE(url);
    const size_t before = kits::KitRecorder::read(kits::kFacebookKitName, "openURL").size();
    ZQSDK_Facebook_Processor::processOpenURL(platform::Url{url}, {});
    EXPECT_EQ(kits::KitRecorder::read(kits::kFacebookKitName, "openURL").size() - before,
              handed ? 1u : 0u);
  }
}

TEST_F(FacebookTest, EventReportsNeedTheStartAndAnswerAtOnce) {
  Answers refused;
  ZQSDK_Facebook_Processor::eventReport_customEvent("level", {}, refused.sucBlock(),
                                                    refused.failBlock());
  ZQSDK_Facebook_Processor::eventReport_purchaseEvent("buy", "0.99", "USD", {},
                                                      refused.sucBlock(), refused.failBlock());
  ASSERT_EQ(refused.failures.size(), 2u);
  EXPECT_EQ(refused.failures[0].first, 60102);
  EXPECT_EQ(refused.failures[1].first, 60102);

  start();
  Answers answers;
  ZQSDK_Facebook_Processor::eventReport_customEvent("level_up", {{"level", 3}},
                                                    answers.sucBlock(), answers.failBlock());
  ZQSDK_Facebook_Processor::eventReport_purchaseEvent("ignored", "4.99abc", "EUR",
                                                      {{"sku", "gems"}}, answers.sucBlock(),
                                                      answers.failBlock());
  ASSERT_EQ(answers.successes.size(), 2u);
  EXPECT_EQ(answers.successes[0], Value("facebook 自定义事件level_up上报成功"));
  EXPECT_EQ(answers.successes[1], Value("购买事件上报成功"));
  const auto purchases = kits::KitRecorder::read(kits::kFacebookKitName, "logPurchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["amount"], Value(4.99));
  EXPECT_EQ(purchases[0]["currency"], Value("EUR"));
  EXPECT_EQ(kits::KitRecorder::read(kits::kFacebookKitName, "logEvent")[0]["event"],
            Value("level_up"));
}

TEST_F(FacebookTest, AppChecksFollowTheInstalledApps) {
  EXPECT_FALSE(ZQSDK_Facebook_Processor::isInstallFacebook());
  EXPECT_FALSE(ZQSDK_Facebook_Processor::isInstallFacebookMessage());
  device().setSettingForTesting("installedApps", Array{"fbapi"});
  EXPECT_TRUE(ZQSDK_Facebook_Processor::isInstallFacebook());
  EXPECT_FALSE(ZQSDK_Facebook_Processor::isInstallFacebookMessage());
  device().setSettingForTesting("installedApps", Array{"fb-messenger-share-api"});
  EXPECT_TRUE(ZQSDK_Facebook_Processor::isInstallFacebookMessage());
}

TEST_F(FacebookTest, KitRecordsHoldNoToken) {
  start();
  scriptIdentity();
  Answers answers;
  ZQSDK_Facebook_Processor::getFacebookUserinfo(answers.sucBlock(), answers.failBlock());
  ASSERT_TRUE(answers.waitFor());
  for (const Dictionary& record : kits::KitRecorder::read(kits::kFacebookKitName)) {
    const std::string text = Value(record).describe();
    EXPECT_EQ(text.find("fb-access-77"), std::string::npos);
    EXPECT_EQ(text.find("fb-auth-77"), std::string::npos);
  }
}

}  // namespace
}  // namespace channeltest
