#include "platform/appstore/AppStoreSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "tests/platform/appstore/AppStoreTestSupport.h"
#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

using Kind = AppStoreSheetAnswer::Kind;

TEST(AppStoreSheetAnswerTest, ReadsTheTextAndDictionaryForms) {
  struct Case {
    Value value;
    Kind kind;
    int64_t code;
    double after;
  } cases[] = {
      {"buy", Kind::kBuy, 0, 0},
      {"cancel", Kind::kCancel, 0, 0},
      {"fail", Kind::kFail, 0, 0},
      {"defer", Kind::kDefer, 0, 0},
      {"disabled", Kind::kDisabled, 0, 0},
      {"hold", Kind::kHold, 0, 0},
      {Dictionary{{"answer", "fail"}, {"code", 7}}, Kind::kFail, 7, 0},
      {Dictionary{{"answer", "buy"}, {"after", 2.5}}, Kind::kBuy, 0, 2.5},
      {Dictionary{{"answer", "cancel"}, {"after", 3}}, Kind::kCancel, 0, 3},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<AppStoreSheetAnswer> answer = AppStoreSheetAnswer::fromValue(c.value, &error);
    ASSERT_TRUE(answer) << c.value.describe() << ": " << error;
    EXPECT_EQ(answer->kind, c.kind) << c.value.describe();
    EXPECT_EQ(answer->code, c.code) << c.value.describe();
    EXPECT_EQ(answer->afterSeconds, c.after) << c.value.describe();
    EXPECT_FALSE(answer->then);
  }
}

TEST(AppStoreSheetAnswerTest, ADeferralNamesHowItEnds) {
  const Value value = Dictionary{
      {"answer", "defer"},
      {"then", Dictionary{{"answer", "fail"}, {"code", 3}, {"after", 60}}}};
  const std::optional<AppStoreSheetAnswer> answer = AppStoreSheetAnswer::fromValue(value);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, Kind::kDefer);
  ASSERT_TRUE(answer->then);
  EXPECT_EQ(answer->then->kind, Kind::kFail);
  EXPECT_EQ(answer->then->code, 3);
  EXPECT_EQ(answer->then->afterSeconds, 60);
  // The saved form reads back as the same answer.
  EXPECT_EQ(AppStoreSheetAnswer::fromValue(answer->toValue()), answer);
}

TEST(AppStoreSheetAnswerTest, RefusesWhatItCannotPlay) {
  const Value cases[] = {
      Value(),
      "approve",
      5,
      Dictionary{{"code", 2}},
      Dictionary{{"answer", "fail"}, {"code", "2"}},
      Dictionary{{"answer", "buy"}, {"after", -1}},
      Dictionary{{"answer", "buy"}, {"after", "soon"}},
      Dictionary{{"answer", "buy"}, {"after", true}},
      Dictionary{{"answer", "buy"}, {"then", "buy"}},
      Dictionary{{"answer", "defer"}, {"then", "defer"}},
      Dictionary{{"answer", "defer"}, {"then", "hold"}},
      Dictionary{{"answer", "defer"}, {"then", "disabled"}},
      Dictionary{{"answer", "defer"}, {"then", "nonsense"}},
  };
  for (const Value& value : cases) {
    std::string error;
    EXPECT_FALSE(AppStoreSheetAnswer::fromValue(value, &error)) << value.describe();
    EXPECT_FALSE(error.empty()) << value.describe();
  }
}

class AppStoreSheetTest : public AppStoreTest {
 protected:
  std::vector<Kind> nextKinds(int count) {
    std::vector<Kind> kinds;
    for (int i = 0; i < count; ++i) kinds.push_back(AppStoreSheet::shared().nextAnswer().kind);
    return kinds;
  }
};

TEST_F(AppStoreSheetTest, WithoutASettingEverySheetBuys) {
  EXPECT_EQ(nextKinds(3), (std::vector<Kind>{Kind::kBuy, Kind::kBuy, Kind::kBuy}));
  EXPECT_TRUE(AppStoreSheet::shared().paymentsAllowed());
}

TEST_F(AppStoreSheetTest, ASequenceAnswersThePaymentsInOrderAndRepeatsItsLastAnswer) {
  setSetting("appStoreSheet", Array{"cancel", Dictionary{{"answer", "fail"}, {"code", 0}}, "defer"});
  EXPECT_EQ(nextKinds(5), (std::vector<Kind>{Kind::kCancel, Kind::kFail, Kind::kDefer,
                                             Kind::kDefer, Kind::kDefer}));
  AppStoreSheet::shared().resetForTesting();
  EXPECT_EQ(nextKinds(1), std::vector<Kind>{Kind::kCancel});
}

TEST_F(AppStoreSheetTest, ScriptedAnswersComeBeforeTheSetting) {
  setSetting("appStoreSheet", "cancel");
  AppStoreSheetAnswer fail;
  fail.kind = Kind::kFail;
  fail.code = 9;
  AppStoreSheet::shared().queueAnswerForTesting(fail);
  AppStoreSheet::shared().queueAnswerForTesting(AppStoreSheetAnswer{});
  EXPECT_EQ(AppStoreSheet::shared().nextAnswer(), fail);
  EXPECT_EQ(nextKinds(3), (std::vector<Kind>{Kind::kBuy, Kind::kCancel, Kind::kCancel}));
}

TEST_F(AppStoreSheetTest, AnUnusableSettingBuysAndSaysSo) {
  ScopedSystemLogCapture log;
  setSetting("appStoreSheet", "approve");
  EXPECT_EQ(nextKinds(1), std::vector<Kind>{Kind::kBuy});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("approve"), std::string::npos);
}

TEST_F(AppStoreSheetTest, PaymentsAreDisabledWhileTheNextAnswerIsDisabled) {
  setSetting("appStoreSheet", "disabled");
  EXPECT_FALSE(AppStoreSheet::shared().paymentsAllowed());
  EXPECT_FALSE(AppStoreSheet::shared().paymentsAllowed());  // asking takes no answer
  EXPECT_EQ(nextKinds(2), (std::vector<Kind>{Kind::kDisabled, Kind::kDisabled}));

  setSetting("appStoreSheet", Array{"disabled", "buy"});
  AppStoreSheet::shared().resetForTesting();
  EXPECT_FALSE(AppStorePaymentQueue::canMakePayments());
  AppStoreSheet::shared().nextAnswer();
  EXPECT_TRUE(AppStorePaymentQueue::canMakePayments());

  AppStoreSheetAnswer disabled;
  disabled.kind = Kind::kDisabled;
  AppStoreSheet::shared().queueAnswerForTesting(disabled);
  EXPECT_FALSE(AppStorePaymentQueue::canMakePayments());
}

}  // namespace
}  // namespace platform
