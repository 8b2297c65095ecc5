// The LINE channel: its login answered with a credential dictionary or the kit's error, the
// take-over of the pending blocks, and its URL prefix.

#include <gtest/gtest.h>

#include <string>

#include "kits/KitRecorder.h"
#include "kits/LineLogin.h"
#include "platform/base/SystemLog.h"
#include "sdk/channels/ZQSDK_Line_Processor.h"
#include "tests/channels/LoginChannelTestSupport.h"

namespace channeltest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Each test scripts the kit's result through the lineLogin setting, logs in through the shared
// processor, and then compares the answers with the kit's recorded calls or the system log. The
// success block takes a dictionary, not a text.
class LineTest : public LoginChannelTest {
 protected:
  void login(Answers& answers) {
    ZQSDK_Line_Processor::ShareInstance().getLineUserInfo(answers.dictionaryBlock(),
                                                          answers.failBlock());
  }
};

TEST_F(LineTest, LoginAnswersADictionaryNotText) {
  device().setSettingForTesting(
      "lineLogin", Dictionary{{"accessToken", "line-token"}, {"userID", "U123"},
                              {"displayName", "Mira"}});
  Answers answers;
  login(answers);
  // Nothing may be answered during the call itself; the result arrives later, which is why every
  // test waits before it reads the answers.
  EXPECT_EQ(answers.count(), 0u);
  ASSERT_TRUE(answers.waitFor());
  // The processor passes on two values under new keys, accessToken as access_token and userID as
  // user_id. The display name \"Mira\" is left out of the answer.
  ASSERT_EQ(answers.successes.size(), 1u);
  EXPECT_EQ(answers.successes[0],
            Value(Dictionary{{"access_token", "line-token"}, {"user_id", "U123"}}));
  const auto starts = kits::KitRecorder::read("line", "startLogin");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["permissions"], Value(Array{"profile"}));
}

TEST_F(LineTest, KitErrorsFailWith1000001AndAreWrittenToTheSystemLog) {
  struct Case {
    Value script;
    const char* text;
  };
  const Case cases[] = {
      {Dictionary{{"error", Dictionary{{"code", 2}, {"message", "server refused"}}}},
       "server refused"},
      {Value(), "The user cancelled the login."},
  };
  // The kit's own code, such as 2, is replaced by 1000001 and only its text is kept. An absent
  // script stands for a cancelled login. A new capture in each round keeps the log comparison down
  // to exactly one line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    device().setSettingForTesting("lineLogin", c.script);
    platform::ScopedSystemLogCapture logs;
    Answers answers;
    login(answers);
    ASSERT_TRUE(answers.waitFor());
    EXPECT_EQ(answers.failures,
              (std::vector<std::pair<int64_t, std::string>>{{1000001, c.text}}));
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{std::string("Error: ") + c.text}));
  }
}

TEST_F(LineTest, SecondLoginBeforeTheFirstAnsweredTakesBothAnswers) {
  device().setSettingForTesting("lineLogin", Dictionary{{"accessToken", "t"}, {"userID", "U1"}});
  Answers first;
  Answers second;
  login(first);
  login(second);
  // The second login replaces the pending blocks, so both kit results go to the second caller and
  // the first one is never answered.
  ASSERT_TRUE(second.waitFor(2));
  EXPECT_EQ(first.count(), 0u);
  EXPECT_EQ(second.successes.size(), 2u);
}

TEST_F(LineTest, OnlyUrlsBeginningWithLine3rdpReachTheKit) {
  const std::pair<const char*, bool> cases[] = {
      {"line3rdp.com.sarvendel.test://authorize?code=x", true}, {"line3rdp", true},
      {"LINE3RDP.com.sarvendel.test://", false}, {"line://", false}, {"xline3rdp", false},
  };
  for (const auto& [url, handed] : cases) {
    SCOPED_TRACE(url);
    // Records pile up over the cases, so the difference is checked: \"line3rdp\" adds one, while
    // \"xline3rdp\" and the upper-case form add none. The prefix must stand at the start and match
    // in case.
    const size_t before = kits::KitRecorder::read("line", "handleOpenURL").size();
    ZQSDK_Line_Processor::processOpenURL(platform::Url{url}, {});
    EXPECT_EQ(kits::KitRecorder::read("line", "handleOpenURL").size() - before,
              handed ? 1u : 0u);
  }
}

}  // namespace
}  // namespace channeltest
