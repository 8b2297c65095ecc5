// The Twitter channel: its start from the consumer key and secret, its login with the app check
// and the kit's answer, and its URL prefix.

#include <gtest/gtest.h>

#include <string>

#include "kits/KitRecorder.h"
#include "kits/TwitterKit.h"
#include "platform/storage/Bundle.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "tests/channels/LoginChannelTestSupport.h"

namespace channeltest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

using Failure = std::pair<int64_t, std::string>;

// Exercises the channel's static calls in the order an app uses them: start, login, then handing
// over opened URLs. Device settings script what the kit answers, and KitRecorder shows whether the
// kit was reached at all. Each refusal is therefore checked from both sides, by the code and text
// the caller gets and by the call the kit did not get. The start's success is remembered, and
// login depends on it.
class TwitterTest : public LoginChannelTest {
 protected:
  using LoginChannelTest::LoginChannelTest;

  void start(Answers& answers) {
    ZQSDK_Twitter_Processor::initTwitterSDK(answers.sucBlock(), answers.failBlock());
  }
  void start() {
    // This object lives only for the call, which suffices because the start answers before it
    // returns.
    Answers ignored;
    start(ignored);
  }
  void login(Answers& answers) {
    ZQSDK_Twitter_Processor::getTwitterUserInfo(answers.sucBlock(), answers.failBlock());
  }
};

TEST_F(TwitterTest, StartsOnceWithBothKeys) {
  Answers first;
  start(first);
  EXPECT_EQ(first.successes, (std::vector<Value>{"初始化成功"}));
  EXPECT_TRUE(ZQSDK_Twitter_Processor::twitterInitStatus());
  const auto starts = kits::KitRecorder::read("twitter", "start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["consumerKey"], Value("tw-consumer-key"));
  // The recorder masks the secret, so this shows that one was passed but not which.
  EXPECT_EQ(starts[0]["consumerSecret"], Value("<hidden>"));

  Answers second;
  start(second);
  // A repeated start is a success with a different text, and the kit is not started a second time.
  EXPECT_EQ(second.successes, (std::vector<Value>{"已初始化"}));
  EXPECT_EQ(kits::KitRecorder::read("twitter", "start").size(), 1u);
}

TEST_F(TwitterTest, StartWithAnEmptyKeyFailsAndLeavesTheLoginRefused) {
  // Each configuration lacks one usable value: a key that is absent, empty or only spaces. All of
  // them end in the same code.
  const Dictionary configurations[] = {
      {{"twitter_app_id", "key"}},
      {{"twitter_app_secret", "secret"}},
      {{"twitter_app_id", "key"}, {"twitter_app_secret", "   "}},
      {{"twitter_app_id", ""}, {"twitter_app_secret", "secret"}},
  };
  int bundle = 0;
  for (const Dictionary& configuration : configurations) {
    SCOPED_TRACE(Value(configuration).describe());
    // A new app bundle, so that the SDK reads this configuration afresh.
    const std::string name = "Config" + std::to_string(++bundle) + ".app";
    testDevice.writeBundlePlist(name + "/ZQResource.bundle/config/ZQPublicSDKConfig.plist",
                                configuration);
    platform::Bundle::setMainPathForTesting(testDevice.bundlePath() + "/" + name);
    Answers started;
    start(started);
    EXPECT_EQ(started.failures,
              (std::vector<Failure>{{2000003, "未配置twitter应用信息（后台应用编号、秘钥）"}}));
    Answers loggedIn;
    login(loggedIn);
    // A failed start must not count as done: login stops with 2000004 before it looks for the app.
    EXPECT_EQ(loggedIn.failures, (std::vector<Failure>{{2000004, "SDK未初始化"}}));
  }
  EXPECT_TRUE(kits::KitRecorder::read("twitter", "start").empty());
}

// The start is checked before the app, so 2000002 can only show up once the start has succeeded.
TEST_F(TwitterTest, LoginNeedsTheTwitterAppEvenAfterTheStart) {
  start();
  Answers answers;
  login(answers);
  EXPECT_EQ(answers.failures, (std::vector<Failure>{{2000002, "设备未安装twitter应用"}}));
  EXPECT_TRUE(kits::KitRecorder::read("twitter", "logIn").empty());
}

TEST_F(TwitterTest, LoginAnswersTheSessionsCredentialOrTheKitsError) {
  // The app counts as installed when this scheme is listed on the device.
  device().setSettingForTesting("installedApps", Array{"twitterauth"});
  start();
  device().setSettingForTesting(
      "twitterLogin", Dictionary{{"authToken", "tw-auth"}, {"authTokenSecret", "tw-secret"},
                                 {"userID", "tw-9"}, {"userName", "mira"}});
  Answers succeeded;
  login(succeeded);
  ASSERT_TRUE(succeeded.waitFor());
  ASSERT_EQ(succeeded.successes.size(), 1u);
  // The answer is JSON text with renamed keys, authTokenSecret becoming token_secret for example.
  // The user name is left out.
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(succeeded.successes[0]),
            Value(Dictionary{{"auth_token", "tw-auth"}, {"token_secret", "tw-secret"},
                             {"user_id", "tw-9"}}));

  device().setSettingForTesting(
      "twitterLogin", Dictionary{{"error", Dictionary{{"code", 5}, {"message", "no network"}}}});
  Answers failed;
  login(failed);
  ASSERT_TRUE(failed.waitFor());
  // The kit's own code 5 is replaced by 2000001; only its message gets through to the caller.
  EXPECT_EQ(failed.failures, (std::vector<Failure>{{2000001, "no network"}}));

  // With no scripted answer the kit reports a cancelled login. It shares 2000001 with other login
  // errors, so only the text tells them apart.
  device().setSettingForTesting("twitterLogin", Value());
  Answers cancelled;
  login(cancelled);
  ASSERT_TRUE(cancelled.waitFor());
  EXPECT_EQ(cancelled.failures, (std::vector<Failure>{{2000001, "User cancelled login flow."}}));
}

TEST_F(TwitterTest, OnlyUrlsBeginningWithLowerCaseTwitterReachTheKit) {
  // The match is on the beginning and is case-sensitive: the bare word "twitter" is enough, while
  // "xtwitter" only contains it.
  const std::pair<const char*, bool> cases[] = {
      {"twitterkit-tw-consumer-key://callback", true}, {"twitter", true},
      {"Twitterkit-x://", false}, {"TWITTER://", false}, {"xtwitter://", false},
  };
  for (const auto& [url, handed] : cases) {
    SCOPED_TRACE(url);
    // The recorder keeps earlier calls, so each case looks at the growth, which is 1 or 0.
    const size_t before = kits::KitRecorder::read("twitter", "openURL").size();
    ZQSDK_Twitter_Processor::processOpenURL(platform::Url{url}, {});
    EXPECT_EQ(kits::KitRecorder::read("twitter", "openURL").size() - before, handed ? 1u : 0u);
  }
}

}  // namespace
}  // namespace channeltest
