// The partner profile check's main paths against a real partner server on 127.0.0.1: complete
// at once, the page and its re-check, refusals, and re-checks that outlive their flow.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "sdk/channels/ZQSDK_Tavrin_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "tests/channels/TavrinTestSupport.h"
#include "tests/support/LogCapture.h"

namespace tavrintest {
namespace {

using platform::Dictionary;
using platform::Value;

// Plays whole flows from start() to the answer and compares complete result dictionaries, which
// this function builds. The partner's scripted replies are used in the order they were queued,
// first the initial check and then the re-check, so the queue order is part of each scenario. A
// request with nothing queued is answered as a complete profile, which several tests rely on for
// their last check. When a page is needed, a test waits for it, posts closeWindow from it and then
// waits for the re-check's answer. The processor is shared by the flows of a test, so one flow
// must have ended before the next can start.
Dictionary result(int64_t code, const std::string& message, const std::string& isComplete,
                  const Dictionary& params = {{"accountId", "acc-1"},
                                              {"serverId", "s1"},
                                              {"serverName", "Server One"},
                                              {"characterId", "c9"},
                                              {"characterName", "Aria"}}) {
  Dictionary expected{
      {"code", static_cast<long long>(code)}, {"message", message}, {"is_complete", isComplete}};
  // The defaults are the parameters of a plain start(), so most expectations name only the
  // outcome.
  for (const auto& [key, value] : params) expected.set(key, value);
  return expected;
}

using ProcessorTest = TavrinTest;

TEST_F(ProcessorTest, ACompleteProfileIsAnsweredWithoutAPage) {
  // The number 1, the text "1" and the literal true all count as complete, and the caller gets the
  // text "1" for each of them.
  for (const char* isComplete : {"1", "\"1\"", "true"}) {
    SCOPED_TRACE(isComplete);
    partner_.queue(PartnerAnswer::complete(isComplete));
    const size_t before = answers_.size();
    start();
    EXPECT_EQ(answers_.size(), before);  // never during the call
    ASSERT_TRUE(waitForAnswers(before + 1));

    const FlowAnswer answer = answers_.items().back();
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.result, result(0, "ok", "1"));
    EXPECT_TRUE(answer.onMainThread);
    // The flow's state is already cleared when its answer is seen; otherwise the next round of
    // this loop would be refused as a second start.
    EXPECT_FALSE(processor().o_isHandling());
    EXPECT_EQ(processor().o_accountId(), "");
  }
  EXPECT_TRUE(app_.records(platform::kRecordPresent).empty());
  ASSERT_TRUE(waitForStepReports(10402, 3));
  // The report carries the same dictionary as the answer, as JSON text. The three flows end alike,
  // so the order of their reports does not matter.
  EXPECT_EQ(stepReports(10402)[0]["extend"],
            Value(ZQSDK_Tool::getJsonStrWithDic(result(0, "ok", "1"))));
}

// The account appears both as a path segment and as a query value. Its slash and ampersand must be
// escaped, "acc 1/x&y" becoming "acc%201%2Fx%26y", or they would split the path or the query.
TEST_F(ProcessorTest, TheCheckIsABearerGetOfTheEncodedAccount) {
  start("acc 1/x&y");
  ASSERT_TRUE(waitForAnswers(1));

  const std::vector<PartnerRequest> requests = partner_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target,
            "/api/v1/user/profile/acc%201%2Fx%26y/check?userId=acc%201%2Fx%26y");
  EXPECT_EQ(requests[0].authorization, std::string("Bearer ") + kToken);
  EXPECT_EQ(requests[0].accept, "application/json");
}

TEST_F(ProcessorTest, AnIncompleteProfileShowsThePageAndTheReCheckAnswers) {
  // Only the literal true counts as complete: the text "true" shows the page, as do "yes" and
  // null. The last column is the text the caller gets, so a number 1 and a text "0" come out as
  // "1" and "0".
  const struct {
    const char* initial;
    const char* recheck;
    const char* answered;
  } cases[] = {
      {"\"0\"", "1", "1"},    {"0", "\"0\"", "0"},   {"false", "1", "1"},
      {"\"true\"", "1", "1"}, {"\"yes\"", "0", "0"}, {"null", "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    // The first reply opens the page, the second answers the re-check made after the page closes.
    partner_.queue(PartnerAnswer::complete(c.initial));
    partner_.queue(PartnerAnswer::complete(c.recheck));
    const size_t before = answers_.size();
    start();
    const std::shared_ptr<ZQSDK_Tavrin_WebViewController> page = waitForPage();
    ASSERT_NE(page, nullptr);
    // Kept in a local because the processor drops its own reference when the flow ends, while the
    // dismissal is still to be checked.
    const std::shared_ptr<platform::NavigationController> navigation = processor().o_navVC();
    EXPECT_EQ(navigation->presentingViewController(), root_);
    EXPECT_EQ(navigation->modalPresentationStyle(), platform::ModalPresentationStyle::kFullScreen);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Showing the page is not an outcome; the caller hears nothing until the re-check.
    EXPECT_EQ(answers_.size(), before);

    postFromPage(page, "{\"command\":\"closeWindow\"}");
    ASSERT_TRUE(waitForAnswers(before + 1));
    const FlowAnswer answer = answers_.items().back();
    // Success means that the re-check could be read, not that the profile is complete: a re-check
    // of "0" also succeeds.
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.result, result(0, "ok", c.answered));
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_EQ(navigation->presentingViewController(), nullptr);  // dismissed before the answer
    EXPECT_EQ(processor().o_navVC(), nullptr);
  }
  // Two of the six re-checks still say "0". Were a page shown again for them, there would be eight
  // presentations instead of six.
  EXPECT_EQ(app_.records(platform::kRecordPresent).size(), std::size(cases));  // one page each
  EXPECT_EQ(app_.records(platform::kRecordDismiss).size(), std::size(cases));
}

TEST_F(ProcessorTest, TheCloseCommandMayComeAsAnObject) {
  partner_.queue(PartnerAnswer::complete("0"));
  start();
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> page = waitForPage();
  ASSERT_NE(page, nullptr);
  // The page may post a ready object instead of JSON text. The re-check it starts has no scripted
  // reply, so it finds the profile complete.
  postFromPage(page, Dictionary{{"command", "closeWindow"}});
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(answers_.items()[0].result, result(0, "ok", "1"));
}

TEST_F(ProcessorTest, ThePageAddressCarriesTheTokenButNoReportOrLogLineDoes) {
  ZQCache::getConfigInfo();  // the configuration's own log line is not this component's
  // With logging off the capture would stay empty and the search for the token below would prove
  // nothing.
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture log;
  partner_.queue(PartnerAnswer::complete("0"));
  start("acc 1", "s1", "Server One", "c9", "Aria&Co/1");
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> page = waitForPage();
  ASSERT_NE(page, nullptr);

  // Values are escaped one by one, so the ampersand in "Aria&Co/1" becomes %26 and does not begin
  // a new parameter.
  const std::string query = "accountId=acc%201&token=" + std::string(kToken) +
                            "&os=ios&server_id=s1&server_name=Server%20One&character_id=c9"
                            "&character_name=Aria%26Co%2F1";
  const std::string address = partner_.origin() + "/v2/user/profile/acc%201/update?" + query;
  EXPECT_EQ(page->o_loadUrl(), address);
  EXPECT_EQ(page->o_webView()->url(), platform::Url{address});
  ASSERT_TRUE(waitForStepReports(10403, 1));
  // The report drops only the token pair; the other parameters keep their values and order.
  EXPECT_EQ(stepReports(10403)[0]["extend"],
            Value(partner_.origin() +
                  "/v2/user/profile/acc%201/update?accountId=acc%201&os=ios&server_id=s1"
                  "&server_name=Server%20One&character_id=c9&character_name=Aria%26Co%2F1"));

  // The flow is run to its end first, so that the search also covers the re-check and the final
  // report.
  postFromPage(page, "{\"command\":\"closeWindow\"}");
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(waitForStepReports(10402, 1));
  EXPECT_EQ(allTraceText().find(kToken), std::string::npos);
  EXPECT_FALSE(log.contains(kToken));
  // The flag sits in a process-wide singleton and would otherwise stay on for later tests.
  ZQSDKInfoModel::singleton().setCanlog(false);
}

// The refusal hands back the parameters as they were given: three spaces stay three spaces, and
// only an absent account turns into an empty text.
TEST_F(ProcessorTest, BlankParametersAreRefusedWithTheCallsOwnParameters) {
  const struct {
    const char* name;
    Value accountId, serverId, serverName, characterId, characterName;
    Dictionary carried;
  } cases[] = {
      {"absent account",
       Value(),
       "s1",
       "n",
       "c",
       "x",
       {{"accountId", ""},
        {"serverId", "s1"},
        {"serverName", "n"},
        {"characterId", "c"},
        {"characterName", "x"}}},
      {"spaces only",
       "a",
       "s1",
       "   ",
       "c",
       "x",
       {{"accountId", "a"},
        {"serverId", "s1"},
        {"serverName", "   "},
        {"characterId", "c"},
        {"characterName", "x"}}},
      {"empty character name",
       "a",
       "s1",
       "n",
       "c",
       "",
       {{"accountId", "a"},
        {"serverId", "s1"},
        {"serverName", "n"},
        {"characterId", "c"},
        {"characterName", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = answers_.size();
    start(c.accountId, c.serverId, c.serverName, c.characterId, c.characterName);
    // Even a refusal that needs no network is answered after start() has returned, so callers see
    // one order of events.
    EXPECT_EQ(answers_.size(), before);
    ASSERT_TRUE(waitForAnswers(before + 1));
    const FlowAnswer answer = answers_.items().back();
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.result, result(-1, "Tavrin 实名参数不完整", "0", c.carried));
    EXPECT_TRUE(answer.onMainThread);
  }
  // The parameters are checked before a request is made.
  EXPECT_TRUE(partner_.requests().empty());
}

TEST_F(ProcessorTest, ASecondStartWhileThePageIsShownLeavesTheFirstFlowAlone) {
  partner_.queue(PartnerAnswer::complete("0"));
  start();
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> page = waitForPage();
  ASSERT_NE(page, nullptr);

  // The refusal must carry this call's own five parameters. The running flow's would mean that the
  // second start had overwritten its state.
  start("acc-2", "s2", "Two", "c2", "Bo");
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_FALSE(answers_.items()[0].success);
  EXPECT_EQ(answers_.items()[0].result, result(-2, "Tavrin 实名流程处理中", "0",
                                               {{"accountId", "acc-2"},
                                                {"serverId", "s2"},
                                                {"serverName", "Two"},
                                                {"characterId", "c2"},
                                                {"characterName", "Bo"}}));
  // The first flow keeps its account and its page, and can still be finished by closing that page.
  EXPECT_TRUE(processor().o_isHandling());
  EXPECT_EQ(processor().o_accountId(), "acc-1");
  EXPECT_EQ(processor().o_navVC()->topViewController(), page);

  postFromPage(page, "{\"command\":\"closeWindow\"}");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_TRUE(answers_.items()[1].success);
  EXPECT_EQ(answers_.items()[1].result, result(0, "ok", "1"));
  EXPECT_EQ(partner_.requests().size(), 2u);  // the refused start asked nothing
}

TEST_F(ProcessorTest, AFailedReCheckStillDismissesThePageBeforeItAnswers) {
  partner_.queue(PartnerAnswer::complete("0"));
  // The held reply keeps the re-check open until the clock runs it into its time-out.
  partner_.queue(PartnerAnswer{200, "{}", "application/json", /*held=*/true});
  start();
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> page = waitForPage();
  ASSERT_NE(page, nullptr);
  postFromPage(page, "{\"command\":\"closeWindow\"}");
  // The second request is the re-check; the clock may move only once that request is waiting at
  // the server.
  ASSERT_TRUE(partner_.waitForRequests(2));

  clock_.advance(ZQSDK_Tavrin_Processor::kTimeoutSeconds);
  ASSERT_TRUE(waitForAnswers(1));

  EXPECT_FALSE(answers_.items()[0].success);
  EXPECT_EQ(answers_.items()[0].result, result(-4, "The request timed out.", "0"));
  // The dismissal is already recorded when the answer is seen, and the failed re-check does not
  // bring up another page.
  EXPECT_EQ(app_.records(platform::kRecordDismiss).size(), 1u);
  EXPECT_EQ(app_.records(platform::kRecordPresent).size(), 1u);
}

// Two close commands start two re-checks. The first ends the flow; the second, answered only
// after a new flow has shown its own page, must leave that flow alone.
TEST_F(ProcessorTest, AReCheckOfAnEarlierFlowNeverEndsANewerOne) {
  partner_.queue(PartnerAnswer::complete("0"));  // flow A: initial
  partner_.queue(PartnerAnswer::complete("1"));  // flow A: one re-check answers
  // The held reply would be a success, so letting it through would end the newer flow visibly.
  partner_.queue(PartnerAnswer{200, PartnerAnswer::complete("1").body, "application/json",
                               /*held=*/true});  // the other hangs
  start();
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> pageA = waitForPage();
  ASSERT_NE(pageA, nullptr);
  postFromPage(pageA, "{\"command\":\"closeWindow\"}");
  // Posted before the loop below gets to wait for an answer, so the second close comes while the
  // first flow is still open.
  postFromPage(pageA, "{\"command\":\"closeWindow\"}");
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_TRUE(answers_.items()[0].success);
  // The initial check and both re-checks. The hanging one must have taken its held reply before
  // flow B's is queued, or the two could be swapped.
  ASSERT_TRUE(partner_.waitForRequests(3));

  partner_.queue(PartnerAnswer::complete("0"));  // flow B: initial
  start("acc-b", "s1", "Server One", "c9", "Aria");
  const std::shared_ptr<ZQSDK_Tavrin_WebViewController> pageB = waitForPage();
  ASSERT_NE(pageB, nullptr);
  // Makes sure that the wait found the new page and not the one flow A left behind.
  ASSERT_NE(pageB, pageA);

  // Flow A's hanging re-check times out now and its outcome reaches the main queue.
  clock_.advance(ZQSDK_Tavrin_Processor::kTimeoutSeconds);
  // Flow B has its page up and no check running, so only flow A's re-check can time out here.
  app_.runMainLoop();

  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(processor().o_isHandling());
  EXPECT_EQ(processor().o_accountId(), "acc-b");
  EXPECT_EQ(processor().o_navVC()->topViewController(), pageB);
  EXPECT_NE(processor().o_navVC()->presentingViewController(), nullptr);

  postFromPage(pageB, "{\"command\":\"closeWindow\"}");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(answers_.items()[1].result["accountId"], Value("acc-b"));
  // One more turn of the loop lets a second answer for either flow surface before the count is
  // taken.
  app_.runMainLoop();
  EXPECT_EQ(answers_.size(), 2u);  // each flow answered once
}

}  // namespace
}  // namespace tavrintest
