#include "host/ZQSDK_Template_Tool.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/SystemLog.h"
#include "platform/device/Haptics.h"
#include "platform/storage/UserDefaults.h"
#include "platform/task/MainLoop.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::HapticEvent;
using platform::Value;

TEST(ZQSDK_Template_ToolTest, IsEmptyOfNoneAndTexts) {
  const struct {
    Value object;
    bool empty;
  } cases[] = {
      {Value(), true}, {Value::null(), true}, {Value(""), true},     {Value(" \t "), true},
      {Value("\n"), false}, {Value("0"), false}, {Value(" x "), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQSDK_Template_Tool::isEmpty(c.object), c.empty) << c.object.describe();
  }
}

TEST(ZQSDK_Template_ToolTest, IsEmptyThrowsForOtherObjects) {
  EXPECT_THROW(ZQSDK_Template_Tool::isEmpty(Value(1)), std::invalid_argument);
  EXPECT_THROW(ZQSDK_Template_Tool::isEmpty(Dictionary{}), std::invalid_argument);
}

TEST(ZQSDK_Template_ToolTest, LookupsAndEntities) {
  const Dictionary dictionary{{"n", Value::null()}, {"a", "x"}};
  EXPECT_TRUE(ZQSDK_Template_Tool::getValueFromDicWithDic(dictionary, "n").isNull());
  EXPECT_EQ(ZQSDK_Template_Tool::getValueFromDicWithDic(dictionary, "a"), Value("x"));
  EXPECT_TRUE(ZQSDK_Template_Tool::getValueFromDicWithDic(Array{Value("a")}, "a").isAbsent());
  EXPECT_EQ(ZQSDK_Template_Tool::isEntiyWithKey(Value()), Value(""));
  EXPECT_EQ(ZQSDK_Template_Tool::isEntiyWithKey(Value(3)), Value(3));
}

TEST(ZQSDK_Template_ToolTest, JsonTextOfADictionary) {
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Dictionary{{"a", 1}, {"b", "x"}}),
            "{  \"a\" : 1,  \"b\" : \"x\"}");
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Dictionary{}), "{}");
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Array{1}), "");
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Value("{}")), "");
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Value()), "");
}

TEST(ZQSDK_Template_ToolTest, JsonWriteFailureLogsTheWriterErrorThenTheFailure) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonStrWithDic(Dictionary{{"when", Date{1}}}), "");
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(lines[1], "getJsonStrWithDic-->" + lines[0]);
}

TEST(ZQSDK_Template_ToolTest, JsonTextToObject) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonWithStr(Value("[1,2]")), Value(Array{1, 2}));
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonWithStr(Value("{\"a\":\"b\"}")),
            Value(Dictionary{{"a", "b"}}));
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonWithStr(Value("nope")), Value(Dictionary{}));
  EXPECT_EQ(ZQSDK_Template_Tool::getJsonWithStr(Value("   ")), Value(Dictionary{}));
  EXPECT_TRUE(log.lines().empty());

  EXPECT_EQ(ZQSDK_Template_Tool::getJsonWithStr(Value(7)), Value(Dictionary{}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("getJsonWithStr-->"));
}

class ZQSDK_Template_ToolDefaultsTest : public TestDeviceFixture {};

TEST_F(ZQSDK_Template_ToolDefaultsTest, StoresPresentValuesUnderNonEmptyKeys) {
  ZQSDK_Template_Tool::setObjectToDefaults("f_getCountry", "US");
  EXPECT_EQ(ZQSDK_Template_Tool::objectForKeyByDefaults("f_getCountry"), Value("US"));
  EXPECT_EQ(platform::UserDefaults::standard().object("f_getCountry"), Value("US"));

  ZQSDK_Template_Tool::setObjectToDefaults("f_getCountry", Value());  // absent: nothing stored
  EXPECT_EQ(ZQSDK_Template_Tool::objectForKeyByDefaults("f_getCountry"), Value("US"));

  ZQSDK_Template_Tool::setObjectToDefaults("  ", "x");
  EXPECT_TRUE(platform::UserDefaults::standard().object("  ").isAbsent());
  platform::UserDefaults::standard().set(" ", "stored directly");
  EXPECT_TRUE(ZQSDK_Template_Tool::objectForKeyByDefaults(" ").isAbsent());
}

// Vibration and the delayed task run on the main queue by the manual clock.
class ZQSDK_Template_ToolTimeTest : public ManualClockTest {
 protected:
  ZQSDK_Template_ToolTimeTest() { platform::resetHapticsForTesting(); }
  ~ZQSDK_Template_ToolTimeTest() override { platform::resetHapticsForTesting(); }

  static long count(HapticEvent::Kind kind) {
    const auto events = platform::hapticEventsForTesting();
    return std::count_if(events.begin(), events.end(),
                         [kind](const HapticEvent& event) { return event.kind == kind; });
  }
  static long plays() { return count(HapticEvent::Kind::kSoundPlayed); }
  static long disposals() { return count(HapticEvent::Kind::kSoundDisposed); }
};

TEST_F(ZQSDK_Template_ToolTimeTest, VibratesForTheWholeSecondsOfTheValue) {
  ZQSDK_Template_Tool::setVibrator(2500);
  EXPECT_EQ(plays(), 1);
  clock_.advance(1.9);
  EXPECT_EQ(disposals(), 0);
  EXPECT_GE(plays(), 4);  // replayed as each play ends
  clock_.advance(0.1);
  EXPECT_EQ(disposals(), 1);

  const long playsAtStop = plays();
  clock_.advance(5);
  EXPECT_EQ(plays(), playsAtStop);
  for (const HapticEvent& event : platform::hapticEventsForTesting()) {
    EXPECT_EQ(event.code, platform::kSystemSoundVibrate);
    EXPECT_LE(event.time, platform::ManualClock::kDefaultStart + 2.0);
  }
}

TEST_F(ZQSDK_Template_ToolTimeTest, LessThanASecondStopsOnTheNextTurn) {
  ZQSDK_Template_Tool::setVibrator(999);
  EXPECT_EQ(disposals(), 0);
  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(disposals(), 1);
  clock_.advance(5);
  EXPECT_EQ(plays(), 1);
}

TEST_F(ZQSDK_Template_ToolTimeTest, SecondsAreTruncated) {
  ZQSDK_Template_Tool::setVibrator(1999);
  clock_.advance(0.999);
  EXPECT_EQ(disposals(), 0);
  clock_.advance(0.001);
  EXPECT_EQ(disposals(), 1);
}

TEST_F(ZQSDK_Template_ToolTimeTest, ShortVibratorIsOneMediumImpact) {
  ZQSDK_Template_Tool::setShortVibrator();
  const auto events = platform::hapticEventsForTesting();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, HapticEvent::Kind::kImpactPrepared);
  EXPECT_EQ(events[1].kind, HapticEvent::Kind::kImpact);
  EXPECT_EQ(events[1].code, static_cast<uint32_t>(platform::ImpactStyle::kMedium));
}

TEST_F(ZQSDK_Template_ToolTimeTest, DelayedTaskRunsOnTheMainQueue) {
  bool ran = false;
  ZQSDK_Template_Tool::addDelayTask(1.5f, [&ran] { ran = platform::MainLoop::main().isMainThread(); });
  ZQSDK_Template_Tool::addDelayTask(0, nullptr);
  clock_.advance(1.4);
  EXPECT_FALSE(ran);
  clock_.advance(0.1);
  EXPECT_TRUE(ran);
}

}  // namespace
