// The partner profile check's failures: answers the check cannot use, transport failures and
// time-outs, addresses that cannot be made, and no controller to present the page from.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/channels/ZQSDK_Tavrin_Processor.h"
#include "tests/channels/TavrinTestSupport.h"
#include "tests/support/HandlerCalls.h"

namespace tavrintest {
namespace {

using platform::Dictionary;
using platform::Value;

// Drives flows to an unsuccessful end and compares what the caller gets back with an exact code
// and message. A test scripts the partner's reply before it starts the flow, or uses a fixture
// whose partner address or window is missing. A reply that arrives but cannot be used carries its
// HTTP status as the code. Failures with no reply, or before a request is made, carry codes from
// -3 to -7. The derived fixtures differ only in what they pass to the base constructor.
class ProcessorFailureTest : public TavrinTest {
 protected:
  using TavrinTest::TavrinTest;

  // Runs one flow and answers its outcome.
  FlowAnswer runFlow(const Value& accountId = "acc-1") {
    // Answers pile up over a test that runs several flows, so this flow's answer is the one after
    // those already there.
    const size_t before = answers_.size();
    start(accountId);
    EXPECT_TRUE(waitForAnswers(before + 1));
    // After a failed wait the last item would belong to an earlier flow, or the list would be
    // empty. A default answer lets the caller's own expectations fail instead.
    return answers_.size() > before ? answers_.items().back() : FlowAnswer{};
  }
};

void expectFailure(const FlowAnswer& answer, int64_t code, const std::string& message) {
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.result["code"], Value(static_cast<long long>(code)));
  EXPECT_EQ(answer.result["message"], Value(message));
  EXPECT_EQ(answer.result["is_complete"], Value("0"));
  EXPECT_EQ(answer.result["accountId"], Value("acc-1"));
  // Three outcome entries and the five parameters of the call make eight, so a stray extra key
  // fails here.
  EXPECT_EQ(answer.result.size(), 8u);
  EXPECT_TRUE(answer.onMainThread);
}

// The body is judged in steps: empty, then not a JSON object, then no usable is_complete. "[1]" is
// valid JSON but fails at the second step, and the text "(null)" counts as missing at the third.
TEST_F(ProcessorFailureTest, AnswersTheCheckCannotUseCarryTheHttpStatus) {
  const struct {
    const char* name;
    PartnerAnswer answer;
    int64_t code;
    const char* message;
  } cases[] = {
      {"404 without body", {404, ""}, 404, "Tavrin check 返回为空"},
      {"502 with an HTML page", {502, "<html>", "text/html"}, 502, "Tavrin check 解析失败"},
      {"no body", {200, ""}, 200, "Tavrin check 返回为空"},
      {"not JSON", {200, "<html>", "text/html"}, 200, "Tavrin check 解析失败"},
      {"a JSON list", {200, "[1]"}, 200, "Tavrin check 解析失败"},
      {"no is_complete", {200, "{\"data\":{}}"}, 200, "Tavrin check 缺少 is_complete"},
      {"no data", {200, "{\"is_complete\":\"1\"}"}, 200, "Tavrin check 缺少 is_complete"},
      {"data not an object", {200, "{\"data\":5}"}, 200, "Tavrin check 缺少 is_complete"},
      {"blank is_complete",
       {200, "{\"data\":{\"is_complete\":\"  \"}}"},
       200,
       "Tavrin check 缺少 is_complete"},
      {"is_complete \"(null)\"",
       {200, "{\"data\":{\"is_complete\":\"(null)\"}}"},
       200,
       "Tavrin check 缺少 is_complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    partner_.queue(c.answer);
    expectFailure(runFlow(), c.code, c.message);
    // A flow left open would make the next case's start end with -2 instead of its own code.
    EXPECT_FALSE(processor().o_isHandling());
  }
  EXPECT_TRUE(app_.records(platform::kRecordPresent).empty());
  // Every answer is reported; the reports may reach the server in any order.
  ASSERT_TRUE(waitForStepReports(10402, std::size(cases)));
  // Eight of the ten cases report 200. A plain set would shrink them to one entry and hide a lost
  // report.
  std::multiset<int64_t> reported, answered;
  for (const Dictionary& report : stepReports(10402)) {
    reported.insert(platform::json::parse(report["extend"].textOr())["code"].integerValue());
  }
  for (const auto& c : cases) answered.insert(c.code);
  EXPECT_EQ(reported, answered);
}

// The status becomes the code only when the body is unusable; here a 500 with a good body still
// gives code 0.
TEST_F(ProcessorFailureTest, TheBodyDecidesWhateverTheHttpStatus) {
  partner_.queue(PartnerAnswer{500, "{\"data\":{\"is_complete\":\"1\"}}"});
  const FlowAnswer answer = runFlow();
  EXPECT_TRUE(answer.success);
  EXPECT_EQ(answer.result["code"], Value(0));
  EXPECT_EQ(answer.result["is_complete"], Value("1"));
  EXPECT_TRUE(app_.records(platform::kRecordPresent).empty());
}

TEST_F(ProcessorFailureTest, ACheckWithoutAnswerTimesOutAfterFifteenSeconds) {
  partner_.queue(PartnerAnswer{200, "{}", "application/json", /*held=*/true});
  start();
  // The request must be under way before the clock moves, or the time-out would not be measured
  // from it.
  ASSERT_TRUE(partner_.waitForRequests(1));

  clock_.advance(ZQSDK_Tavrin_Processor::kTimeoutSeconds - 0.5);
  // Delivers whatever is already queued, so that zero answers means no time-out yet rather than
  // one still waiting.
  app_.runMainLoop();
  EXPECT_EQ(answers_.size(), 0u);
  clock_.advance(0.5);
  ASSERT_TRUE(waitForAnswers(1));
  expectFailure(answers_.items()[0], -4, "The request timed out.");
}

TEST_F(ProcessorFailureTest, AnAccountIdThatMakesNoUrlIsRefusedBeforeAnyRequest) {
  const FlowAnswer answer = runFlow("玩家一");  // stays unencoded, and a URL cannot hold it
  // expectFailure() cannot serve here because it expects the account "acc-1".
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.result["code"], Value(-7));
  EXPECT_EQ(answer.result["message"], Value("Tavrin check 地址非法"));
  EXPECT_EQ(answer.result["accountId"], Value("玩家一"));
  EXPECT_TRUE(answer.onMainThread);
  EXPECT_TRUE(partner_.requests().empty());
}

TEST_F(ProcessorFailureTest, ACheckWithoutAccountFailsAtOnceOnTheCallingThread) {
  HandlerCalls calls;
  // Called without a start, so no account is set. The handler has run by the time the call
  // returns, hence no wait below.
  processor().requestCheckWithCompletion(calls.handler());
  ASSERT_EQ(calls.count(), 1u);
  EXPECT_FALSE(calls.last().success);
  EXPECT_EQ(calls.last().result["code"], Value(-6));
  EXPECT_EQ(calls.last().result["message"], Value("Tavrin check 地址生成失败"));
}

TEST_F(ProcessorFailureTest, APageWithoutAccountEndsWithItsOwnCode) {
  processor().presentWebView();
  // No start supplied blocks to answer, so the outcome is read from its step report.
  ASSERT_TRUE(waitForStepReports(10402, 1));
  const Value reported = platform::json::parse(stepReports(10402)[0]["extend"].textOr());
  EXPECT_EQ(reported["code"], Value(-5));
  EXPECT_EQ(reported["message"], Value("Tavrin update 地址生成失败"));
  EXPECT_TRUE(app_.records(platform::kRecordPresent).empty());
}

class ProcessorRefusedTest : public ProcessorFailureTest {
 protected:
  ProcessorRefusedTest() : ProcessorFailureTest(LocalHttpServer::refusingUrl()) {}
};

TEST_F(ProcessorRefusedTest, ARefusedConnectionIsATransportFailure) {
  // Shares -4 with the time-out; only the message tells the two apart.
  expectFailure(runFlow(), -4, "Could not connect to the server.");
}

class ProcessorWithoutWindowTest : public ProcessorFailureTest {
 protected:
  ProcessorWithoutWindowTest() : ProcessorFailureTest("", /*withWindow=*/false) {}
};

TEST_F(ProcessorWithoutWindowTest, NoControllerToPresentFromEndsTheFlow) {
  // An incomplete profile is what makes the flow need a page, and so a controller to present it
  // from.
  partner_.queue(PartnerAnswer::complete("0"));
  expectFailure(runFlow(), -3, "未找到可展示的页面");
  EXPECT_TRUE(stepReports(10403).empty());
}

}  // namespace
}  // namespace tavrintest
