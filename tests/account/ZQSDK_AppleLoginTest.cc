// Sign in with Apple: the system-version branch, the credential's JSON text, the error texts,
// what is logged, and the take-over of the pending blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/AuthorizationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/account/ZQSDK_AppleLogin.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/TestApplication.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Value;

// Collects both kinds of answer of a sign-in. Since count() adds the two lists, waiting for a
// count of 1 ends on success and on failure alike, and the checks that follow tell which one came.
struct Outcome {
  std::vector<std::string> credentials;
  std::vector<std::pair<int64_t, std::string>> failures;
  size_t count() const { return credentials.size() + failures.size(); }
};

class AppleLoginTest : public TestDeviceFixture {
 protected:
  AppleLoginTest() { resetProcessSingletons(); }
  // Logging is switched off here rather than at the end of the test that turns it on, so a failed
  // ASSERT that leaves the test early cannot carry it over to the next one.
  ~AppleLoginTest() override {
    resetProcessSingletons();
    ZQSDKInfoModel::singleton().setCanlog(false);
  }

  // The two blocks keep a reference to the outcome, so it has to live until the answer has
  // arrived. Tests with a delayed answer therefore pump before their Outcome goes out of scope.
  void signIn(Outcome& outcome) {
    ZQSDK_AppleLogin::ShareInstance().loginWithAppleID(
        [&outcome](const std::string& credential) { outcome.credentials.push_back(credential); },
        [&outcome](int64_t code, const std::string& text) {
          outcome.failures.emplace_back(code, text);
        });
  }

  // Counts the sign-in sheets among all presentations recorded by the app; other presented screens
  // are passed over.
  size_t sheets() const {
    size_t shown = 0;
    for (const auto& record : app.records(platform::kRecordPresent)) {
      if (record.details["sheet"] == Value("AppleIDAuthorization")) ++shown;
    }
    return shown;
  }

  TestApplication app;
};

TEST_F(AppleLoginTest, BeforeIos13FailsAtOnceAndShowsNothing) {
  // Any version below 13 takes the refusing branch; 12.5.7 also has three parts, so the comparison
  // has to cope with more than a plain number.
  testDevice.device().setSettingForTesting("systemVersion", "12.5.7");
  Outcome outcome;
  signIn(outcome);
  // There is no pumping before this check: the refusal arrives inside the loginWithAppleID call
  // itself, unlike the answers that follow a sheet.
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0], std::make_pair(int64_t{40101}, std::string("仅支持iOS13及以上的系统")));
  EXPECT_EQ(sheets(), 0u);
}

TEST_F(AppleLoginTest, AppleIdCredentialGivesIdentityTokenAndUserAndLogsNoSecret) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  testDevice.device().setSettingForTesting(
      "appleSignIn", Dictionary{{"user", "001234.abcd"},
                                {"identityToken", "SECRET-identity-token"},
                                {"authorizationCode", "SECRET-authorization-code"},
                                {"email", "player@example.com"},
                                {"fullName", "Mira Voss"},
                                {"realUserStatus", 2}});
  auto root = std::make_shared<platform::ViewController>();
  const std::shared_ptr<platform::Window> window = app.showWindow(root);
  // Capturing has to begin before the sign-in, since the checks below cover the lines written
  // during it.
  LogCapture logs;
  Outcome outcome;
  signIn(outcome);
  ASSERT_TRUE(pumpUntil([&] { return outcome.count() == 1; }));
  ASSERT_EQ(outcome.credentials.size(), 1u);
  // The text is parsed before it is compared, so the order of its keys does not matter. The
  // dictionary must match as a whole, which also proves that the email, name and authorization
  // code are not passed on.
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(outcome.credentials[0]),
            Value(Dictionary{{"identityToken", "SECRET-identity-token"}, {"userID", "001234.abcd"}}));
  EXPECT_EQ(outcome.credentials[0].find('\n'), std::string::npos);

  const auto presented = app.records(platform::kRecordPresent);
  ASSERT_EQ(presented.size(), 1u);
  // An array comparison, so the order of the scopes counts as well.
  EXPECT_EQ(presented[0].details["scopes"], Value(platform::Array{"fullName", "email"}));
  EXPECT_EQ(presented[0].details["anchor"], Value(window->description()));

  // The script sets no state, which is why that line is expected to print (null). Name and email
  // do appear in the log although they are left out of the credential text.
  for (const char* line : {"AppleLogin 信息", "state: (null)", "userID: 001234.abcd",
                           "fullName: Mira Voss", "email: player@example.com",
                           "realUserStatus: 2"}) {
    EXPECT_TRUE(logs.contains(line)) << line;
  }
  // The identity token is handed to the caller in the credential, yet neither it nor the
  // authorization code may show up in the log.
  EXPECT_FALSE(logs.contains("SECRET-identity-token"));
  EXPECT_FALSE(logs.contains("SECRET-authorization-code"));
}

TEST_F(AppleLoginTest, MissingValuesBecomeEmptyTexts) {
  // Only the email is scripted, so user and token are absent. Both keys must still be in the JSON
  // with empty texts, so that a reader finds them in every credential.
  testDevice.device().setSettingForTesting("appleSignIn", Dictionary{{"email", "x@example.com"}});
  Outcome outcome;
  signIn(outcome);
  ASSERT_TRUE(pumpUntil([&] { return outcome.count() == 1; }));
  ASSERT_EQ(outcome.credentials.size(), 1u);
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(outcome.credentials[0]),
            Value(Dictionary{{"identityToken", ""}, {"userID", ""}}));
}

TEST_F(AppleLoginTest, FailuresCarry40102AndTheTextOfTheirCause) {
  struct Case {
    Value script;
    const char* text;
  };
  // Builds the script for a failing sheet: error(1001) gives {"error": {"code": 1001}}.
  auto error = [](int64_t code) { return Value(Dictionary{{"error", Dictionary{{"code", code}}}}); };
  // Codes 1000 to 1004 have texts of their own; 999 and 1005 lie just outside on either side and
  // fall to the general text. A password credential counts as a failure although the sheet itself
  // succeeded, and an unset script ends with the same text as code 1000.
  const Case cases[] = {
      {Dictionary{{"credential", "password"}, {"user", "saved"}}, "授权信息不符"},
      {error(1000), "授权请求失败未知原因"},
      {error(1001), "用户取消了授权请求"},
      {error(1002), "授权请求响应无效"},
      {error(1003), "未能处理授权请求"},
      {error(1004), "授权请求失败"},
      {error(999), "登录失败"},
      {error(1005), "登录失败"},
      {Value(), "授权请求失败未知原因"},  // no Apple ID on the device
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testDevice.device().setSettingForTesting("appleSignIn", c.script);
    // A new Outcome for each case keeps the wait below from being satisfied by the answer to the
    // case before.
    Outcome outcome;
    signIn(outcome);
    ASSERT_TRUE(pumpUntil([&] { return outcome.count() == 1; }));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0], std::make_pair(int64_t{40102}, std::string(c.text)));
  }
}

TEST_F(AppleLoginTest, SecondSignInBeforeTheFirstAnsweredTakesBothAnswers) {
  testDevice.device().setSettingForTesting(
      "appleSignIn", Dictionary{{"user", "u-1"}, {"identityToken", "t"}});
  Outcome first;
  Outcome second;
  // Nothing is pumped between the two calls, so the first sign-in is still unanswered when the
  // second one replaces its blocks.
  signIn(first);
  signIn(second);
  // Waiting for two answers on the second outcome is the point: had one gone to the first, this
  // would time out. Both sheets are still shown; only the receiver changes.
  ASSERT_TRUE(pumpUntil([&] { return second.count() == 2; }));
  EXPECT_EQ(first.count(), 0u);
  EXPECT_EQ(second.credentials.size(), 2u);
  EXPECT_EQ(sheets(), 2u);
}

}  // namespace
}  // namespace accounttest
