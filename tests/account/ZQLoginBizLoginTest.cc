// The two-step login: login by type (guest or an outside identity, exchanged for an account
// token) and account login (the account token exchanged for the game account), their step
// reports, channel failures and the take-over of the pending login handler.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/codec/Json.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQKeychain.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/account/AccountTestSupport.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Value;

Value parsed(const Value& extend) { return platform::json::parse(extend.textOr()); }

void startFacebook() {
  ZQSDK_Facebook_Processor::initFacebookSDK(platform::Application::shared(), {}, {}, {});
}

class LoginTest : public AccountTest {
 protected:
  std::shared_ptr<ZQLoginBiz> login = std::make_shared<ZQLoginBiz>();
};

TEST_F(LoginTest, GuestSignsInInTwoStepsAndOnlyTheSecondStores) {
  ZQSDKInfoModel::singleton().setUserID("previous-user");
  ZQCache::saveToken("previous-token");

  HandlerCalls exchange;
  login->loginThird(0, exchange.handler());
  ASSERT_TRUE(exchange.waitFor());
  ASSERT_TRUE(exchange.last().success);
  const std::string accountToken = exchange.last().result["result"]["account_token"].textOr();
  ASSERT_FALSE(accountToken.empty());
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), "previous-user");

  std::string userAtHandler;
  Value tokenAtHandler;
  HandlerCalls account;
  ZQSDK_CompletionHandler record = account.handler();
  login->requestZQAccount(accountToken, [&](bool ok, const Dictionary& result) {
    userAtHandler = ZQSDKInfoModel::singleton().userID();
    tokenAtHandler = ZQCache::getToken();
    record(ok, result);
  });
  ASSERT_TRUE(account.waitFor());
  ASSERT_TRUE(account.last().success);
  const Value answer = account.last().result["result"];
  EXPECT_EQ(userAtHandler, "previous-user");
  EXPECT_EQ(tokenAtHandler, Value("previous-token"));
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), answer["user_id"].textOr());
  EXPECT_EQ(ZQCache::getToken(), answer["token"]);

  EXPECT_EQ(extendOfStep(10101), Value("0"));
  EXPECT_EQ(parsed(extendOfStep(10104)), Value(Dictionary{{"imei", ZQKeychain::getUUID()}}));
  const Value accepted = parsed(extendOfStep(10106));
  EXPECT_EQ(accepted["code"].integerValue(), 200);
  EXPECT_TRUE(accepted["result"].isDictionary());
  EXPECT_FALSE(accepted["result"].dictionary()->contains("account_token"));
  const Value loggedIn = parsed(extendOfStep(10121));
  EXPECT_EQ(loggedIn["user_id"], answer["user_id"]);
  EXPECT_FALSE(loggedIn.dictionary()->contains("token"));
  const std::vector<Dictionary> started = reportsOfStep(10120);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_FALSE(started[0].contains("extend"));
}

TEST_F(LoginTest, FacebookIdentitySignsInInTwoStepsAsTheSameUserEachTime) {
  testDevice.device().setSettingForTesting(
      "facebookLogin", Dictionary{{"userID", "fb-1001"},
                                  {"accessToken", "fb-access-1"},
                                  {"authenticationToken", "fb-auth-1"}});
  startFacebook();

  std::string users[2];
  for (std::string& user : users) {
    HandlerCalls exchange;
    login->loginThird(2, exchange.handler());
    ASSERT_TRUE(exchange.waitFor());
    ASSERT_TRUE(exchange.last().success);
    HandlerCalls account;
    login->requestZQAccount(exchange.last().result["result"]["account_token"].textOr(),
                            account.handler());
    ASSERT_TRUE(account.waitFor());
    ASSERT_TRUE(account.last().success);
    user = account.last().result["result"]["user_id"].textOr();
  }
  EXPECT_FALSE(users[0].empty());
  EXPECT_EQ(users[0], users[1]);
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), users[1]);

  const Value credential = parsed(extendOfStep(10104));
  EXPECT_EQ(credential, Value(Dictionary{{"limitValidType", "1"}, {"userID", "fb-1001"}}));
}

TEST_F(LoginTest, EveryUnlistedTypeSignsInAsGuest) {
  for (int64_t type : {0, 1, 4, 99}) {
    SCOPED_TRACE(type);
    HandlerCalls exchange;
    login->loginThird(type, exchange.handler());
    ASSERT_TRUE(exchange.waitFor());
    EXPECT_TRUE(exchange.last().success);
    EXPECT_FALSE(exchange.last().result["result"]["account_token"].textOr().empty());
  }
  const std::vector<Dictionary> credentials = reportsOfStep(10104, 4);
  ASSERT_EQ(credentials.size(), 4u);
  for (const Dictionary& report : credentials) {
    EXPECT_EQ(parsed(report["extend"]), Value(Dictionary{{"imei", ZQKeychain::getUUID()}}));
  }
}

TEST_F(LoginTest, AccountLoginFailuresStoreNothingAndReportStep10122) {
  ZQSDKInfoModel::singleton().setUserID("kept-user");
  ZQCache::saveToken("kept-token");
  HandlerCalls account;
  login->requestZQAccount("no-such-account-token", account.handler());
  ASSERT_TRUE(account.waitFor());
  EXPECT_FALSE(account.last().success);
  EXPECT_EQ(account.last().result["code"].integerValue(), 10003);
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), "kept-user");
  EXPECT_EQ(ZQCache::getToken(), Value("kept-token"));
  EXPECT_EQ(parsed(extendOfStep(10122))["code"].integerValue(), 10003);

  sim.armFault({{"path", "/api/user/login"}, {"mode", "drop"}, {"count", 2}});
  login->requestZQAccount("another-token", account.handler());
  ASSERT_TRUE(account.waitFor(2));
  EXPECT_FALSE(account.last().success);
  EXPECT_EQ(account.last().result, (Dictionary{{"code", "-1"}, {"msg", "网络异常"}}));
  EXPECT_EQ(ZQCache::getToken(), Value("kept-token"));
}

TEST_F(LoginTest, ExchangeRefusedByTheServerIsReportedAs10107) {
  sim.armFault({{"path", "/api/user/account/guestLogin"}, {"mode", "code"}, {"code", 10001}});
  HandlerCalls exchange;
  login->loginThird(0, exchange.handler());
  ASSERT_TRUE(exchange.waitFor());
  EXPECT_FALSE(exchange.last().success);
  EXPECT_EQ(exchange.last().result["code"].integerValue(), 10001);
  EXPECT_EQ(parsed(extendOfStep(10107))["code"].integerValue(), 10001);
}

struct ChannelFailure {
  const char* name;
  int64_t type;
  std::function<void(platform::Device&)> arrange;
  const char* code;
  const char* msg;
};

TEST_F(LoginTest, ChannelFailuresReachTheHandlerAndAreReportedTwice) {
  const ChannelFailure failures[] = {
      {"facebook not started", 2, [](platform::Device&) {}, "60102", "facebook未初始化"},
      {"facebook cancelled", 2, [](platform::Device&) { startFacebook(); }, "60104",
       "第三方服务商或者登录令牌失败"},
      {"vk not started", 3, [](platform::Device&) {}, "500004", "vkSDK未初始化"},
      {"twitter not started", 16, [](platform::Device&) {}, "2000004", "SDK未初始化"},
      {"twitter app missing", 16,
       [](platform::Device&) { ZQSDK_Twitter_Processor::initTwitterSDK({}, {}); }, "2000002",
       "设备未安装twitter应用"},
      {"line error", 17,
       [](platform::Device& device) {
         device.setSettingForTesting(
             "lineLogin", Dictionary{{"error", Dictionary{{"code", 3}, {"message", "denied"}}}});
       },
       "1000001", "denied"},
      {"apple before iOS 13", 7,
       [](platform::Device& device) { device.setSettingForTesting("systemVersion", "12.5"); },
       "40101", "仅支持iOS13及以上的系统"},
      {"apple cancelled", 7,
       [](platform::Device& device) {
         device.setSettingForTesting("systemVersion", "16.4");
         device.setSettingForTesting(
             "appleSignIn", Dictionary{{"error", Dictionary{{"code", 1001}}}});
       },
       "40102", "用户取消了授权请求"},
  };
  size_t failuresSoFar = 0;
  for (const ChannelFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    failure.arrange(testDevice.device());
    HandlerCalls exchange;
    login->loginThird(failure.type, exchange.handler());
    ASSERT_TRUE(exchange.waitFor());
    ++failuresSoFar;
    const Dictionary expected{
        {"result", Dictionary{{"code", failure.code}, {"msg", failure.msg}}}};
    EXPECT_FALSE(exchange.last().success);
    EXPECT_EQ(exchange.last().result, expected);
    EXPECT_EQ(parsed(extendOfStep(std::stoll(failure.code))), Value(expected));
    const std::vector<Dictionary> channelFailures = reportsOfStep(10103, failuresSoFar);
    ASSERT_EQ(channelFailures.size(), failuresSoFar);
    bool reported = false;
    for (const Dictionary& report : channelFailures) {
      reported = reported || parsed(report["extend"]) == Value(expected);
    }
    EXPECT_TRUE(reported);
  }
}

TEST_F(LoginTest, SecondLoginStartedBeforeTheFirstAnsweredTakesBothResults) {
  testDevice.device().setSettingForTesting(
      "facebookLogin", Dictionary{{"userID", "fb-2002"}, {"accessToken", "fb-access-2"}});
  startFacebook();
  HandlerCalls first;
  HandlerCalls second;
  login->loginThird(2, first.handler());
  login->loginThird(2, second.handler());
  ASSERT_TRUE(second.waitFor(2));
  EXPECT_EQ(first.count(), 0u);
  EXPECT_TRUE(second.calls()[0].success);
  EXPECT_TRUE(second.calls()[1].success);
}

TEST_F(LoginTest, ChannelAnswerAfterTheComponentIsGoneCallsNothing) {
  testDevice.device().setSettingForTesting(
      "facebookLogin", Dictionary{{"userID", "fb-3003"}, {"accessToken", "fb-access-3"}});
  startFacebook();
  HandlerCalls exchange;
  login->loginThird(2, exchange.handler());
  login.reset();
  // A guest login of another component answers after the Facebook answer has been handled.
  auto other = std::make_shared<ZQLoginBiz>();
  HandlerCalls guest;
  other->loginThird(0, guest.handler());
  ASSERT_TRUE(guest.waitFor());
  EXPECT_EQ(exchange.count(), 0u);
}

}  // namespace
}  // namespace accounttest
