// No credential of any identity (access, identity and authentication tokens, token secrets,
// authorisation codes, account and login tokens) reaches a log line or an SDK step report.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/Pump.h"

namespace accounttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

struct Identity {
  const char* name;
  int64_t type;
  const char* setting;
  Dictionary script;
  std::vector<std::string> secrets;  // values that must not be seen
};

std::vector<Identity> identities() {
  return {
      {"facebook", 2, "facebookLogin",
       {{"userID", "fb-cred-1"},
        {"accessToken", "SECRET-fb-access"},
        {"authenticationToken", "SECRET-fb-authentication"}},
       {"SECRET-fb-access", "SECRET-fb-authentication"}},
      {"vk", 3, "vkStoredLogin",
       {{"access_token", "SECRET-vk-access"}, {"user_id", "vk-cred-1"}},
       {"SECRET-vk-access"}},
      {"apple", 7, "appleSignIn",
       {{"user", "apple-cred-1"},
        {"identityToken", "SECRET-apple-identity"},
        {"authorizationCode", "SECRET-apple-code"},
        {"email", "player@example.com"}},
       {"SECRET-apple-identity", "SECRET-apple-code"}},
      {"twitter", 16, "twitterLogin",
       {{"authToken", "SECRET-tw-auth"}, {"authTokenSecret", "SECRET-tw-secret"},
        {"userID", "tw-cred-1"}},
       {"SECRET-tw-auth", "SECRET-tw-secret"}},
      {"line", 17, "lineLogin",
       {{"accessToken", "SECRET-line-access"}, {"userID", "line-cred-1"}},
       {"SECRET-line-access"}},
  };
}

class CredentialsTest : public AccountTest {
 protected:
  CredentialsTest() {
    ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
    state.setCanlog(true);
    state.setCanTrace_log(true);
    testDevice.device().setSettingForTesting("installedApps", Array{"twitterauth"});
    login->application(platform::Application::shared(), {});
  }
  std::shared_ptr<ZQLoginBiz> login = std::make_shared<ZQLoginBiz>();
};

TEST_F(CredentialsTest, NoIdentityCredentialReachesALogLineOrAStepReport) {
  LogCapture logs;
  std::vector<std::string> secrets;
  for (const Identity& identity : identities()) {
    SCOPED_TRACE(identity.name);
    testDevice.device().setSettingForTesting(identity.setting, identity.script);
    secrets.insert(secrets.end(), identity.secrets.begin(), identity.secrets.end());

    HandlerCalls exchange;
    login->loginThird(identity.type, exchange.handler());
    ASSERT_TRUE(exchange.waitFor());
    ASSERT_TRUE(exchange.last().success);
    const std::string accountToken = exchange.last().result["result"]["account_token"].textOr();
    ASSERT_FALSE(accountToken.empty());
    secrets.push_back(accountToken);

    HandlerCalls account;
    login->requestZQAccount(accountToken, account.handler());
    ASSERT_TRUE(account.waitFor());
    ASSERT_TRUE(account.last().success);
    secrets.push_back(account.last().result["result"]["token"].textOr());

    HandlerCalls automatic;
    login->requestAutoLoginWithHandler(automatic.handler());
    ASSERT_TRUE(automatic.waitFor());
    ASSERT_TRUE(automatic.last().success);
  }
  // Every step of the five logins has arrived: 10101, 10104, 10106, 10120 and 10121 each.
  ASSERT_EQ(reportsOfStep(10121, 5).size(), 5u);
  ASSERT_GE(steps(25).size(), 25u);

  const std::string logText = logs.text();
  ASSERT_NE(logText.find("requestZQAccount请求回来的数据"), std::string::npos);
  const std::vector<Dictionary> reports = steps();
  const std::string reportText =
      platform::json::writeCompact(Value(Array(reports.begin(), reports.end()))).value_or("");
  for (const std::string& secret : secrets) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(logText.find(secret), std::string::npos);
    EXPECT_EQ(reportText.find(secret), std::string::npos);
  }
}

}  // namespace
}  // namespace accounttest
