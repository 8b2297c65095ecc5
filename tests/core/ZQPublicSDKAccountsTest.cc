// The facade's instance operations for accounts, purchases, reports, adverts and the launch and
// URL hooks: which component each reaches, seen at the servers and kits the components talk to.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kits/FacebookKit.h"
#include "kits/KitRecorder.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/signin/LocalPlayer.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/core/FacadeTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Pump.h"

namespace facadetest {
namespace {

using platform::Dictionary;
using platform::Value;

// A login server that answers every request with success.
LocalHttpServer::Routes answersEverything() {
  // The pattern matches any POST path, so a case learns where a call went from the recorded
  // requests and not from the answer. The answered token, acct-9, differs from the acct-1 that the
  // cases send, which keeps the two directions apart.
  return [](httplib::Server& server) {
    server.Post(R"(/.*)", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"code":200,"msg":"ok","result":{"account_token":"acct-9"}})",
                           "application/json");
    });
  };
}

// Gives the login requests a server of their own, so their paths can be checked apart from the
// step reports, which are read from the simulator.
class AccountOperationsTest : public FacadeTest {
 protected:
  AccountOperationsTest() {
    // Members are constructed before this body runs, so the server already has its address here.
    ZQPhpHeartbeat::shareInstance().setO_loginUrl(loginServer.url());
    platform::LocalPlayer::local().resetForTesting();
    // Each case starts without a login by type in flight.
    sdk().loginBiz()->setLoginBlock({});
  }

  // Whether the simulator got a report of SDK step `step` with `extend` (5 s bound).
  bool stepReported(int64_t step, const Value& extend) const {
    // Step and extend must match within one report; a report with the right step but another
    // extend does not count. Polling is needed because the report may arrive after the call that
    // caused it has returned.
    return pumpUntil([&] {
      for (const Value& report : sim.traces(kStepPath)) {
        const Value& params = report["params"];
        if (params["step"].integerValue() == step && params["extend"] == extend) return true;
      }
      return false;
    });
  }

  std::vector<std::string> loginPaths() const {
    std::vector<std::string> paths;
    for (const ReceivedRequest& request : loginServer.requests()) paths.push_back(request.path);
    return paths;
  }

  LocalHttpServer loginServer{answersEverything()};
};

TEST_F(AccountOperationsTest, AccountOperationsReachTheLoginComponent) {
  ZQCache::saveToken("login-token");
  struct Case {
    const char* path;
    std::function<void(ZQPublicSDK&, const ZQSDK_CompletionHandler&)> call;
  };
  // The three operations that take an account token must stay first, because the check after the
  // loop looks for acct-1 in requests 0 to 2.
  const Case cases[] = {
      {"/api/user/login", [](ZQPublicSDK& s, auto h) { s.requestZQAccount("acct-1", h); }},
      {"/api/user/account/bind", [](ZQPublicSDK& s, auto h) { s.bindAccount("acct-1", h); }},
      {"/api/user/account/unBind", [](ZQPublicSDK& s, auto h) { s.unBindAccount("acct-1", h); }},
      {"/api/user/del", [](ZQPublicSDK& s, auto h) { s.logOutUserInfo(h); }},
      {"/api/user/del/close", [](ZQPublicSDK& s, auto h) { s.cancelLogOutUserInfo(h); }},
      {"/api/user/login/autoLogin",
       [](ZQPublicSDK& s, auto h) { s.requestAutoLoginWithHandler(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HandlerCalls calls;
    c.call(sdk(), calls.handler());
    ASSERT_TRUE(calls.waitFor());
    EXPECT_TRUE(calls.only().success);
    EXPECT_EQ(calls.only().result["result"]["account_token"], Value("acct-9"));
    ASSERT_FALSE(loginServer.requests().empty());
    // The last request belongs to this case, since the previous case waited for its answer before
    // this one started.
    EXPECT_EQ(loginServer.requests().back().path, c.path);
  }
  // The account token is passed on as it came.
  const std::vector<ReceivedRequest> requests = loginServer.requests();
  // Guards the indexing below; a shorter list ends the test here instead of reading past its end.
  ASSERT_GE(requests.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto token = requests[i].params.find("account_token");
    ASSERT_NE(token, requests[i].params.end()) << requests[i].path;
    EXPECT_EQ(token->second, "acct-1") << requests[i].path;
  }
}

TEST_F(AccountOperationsTest, LoginType5SignsInThroughGameCenterWithoutTheLoginComponent) {
  setSetting("gameCenter", Dictionary{{"playerID", "G:1234567"}});
  HandlerCalls calls;
  sdk().loginThird(5, calls.handler());
  ASSERT_TRUE(calls.waitFor());
  EXPECT_TRUE(calls.only().success);
  // Comparing the whole list also shows that no second request was sent.
  EXPECT_EQ(loginPaths(), std::vector<std::string>{"/api/user/account/gameCenterLogin"});
  // The login component never saw it: it keeps no handler of a login by type.
  EXPECT_FALSE(sdk().loginBiz()->loginBlock());
}

TEST_F(AccountOperationsTest, EveryOtherLoginTypeReachesTheLoginComponent) {
  // Mixes further types with 0, 99 and -1, so the rule tested is that anything but 5 goes to the
  // login component, whether or not a channel exists for it.
  for (int64_t type : {2, 3, 7, 16, 17, 0, 1, 4, 6, 99, -1}) {
    SCOPED_TRACE(type);
    // Cleared on each pass, so a handler found after the call was put there by this type and not
    // by the one before.
    sdk().loginBiz()->setLoginBlock({});
    HandlerCalls calls;
    sdk().loginThird(type, calls.handler());
    // The login component keeps the handler and reports the start with the type.
    EXPECT_TRUE(sdk().loginBiz()->loginBlock());
    // The extend is the type as text: type 16 must be reported as "16", not as the number 16. No
    // type repeats in the list, so a report from an earlier pass cannot satisfy a later one.
    EXPECT_TRUE(stepReported(10101, Value(std::to_string(type))));
  }
  const std::vector<std::string> paths = loginPaths();
  // Counted once after the loop, which covers all the types together.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/user/account/gameCenterLogin"), 0);
}

TEST_F(AccountOperationsTest, AnOpenedURLIsOfferedToTheLoginComponentAndThenToAnalytics) {
  platform::Application& application = platform::Application::shared();
  const platform::Url urls[] = {{"fb1234567://authorize?code=1"}, {"sarvendel://reward/7"}};
  for (const platform::Url& url : urls) {
    SCOPED_TRACE(url.text);
    // True is expected for both addresses, although only the first one reaches the Facebook
    // channel.
    EXPECT_TRUE(sdk().handleURL(url, application, {{"source", "test"}}));
  }
  // The Facebook channel took the one with its prefix; the attribution tracker was offered both,
  // the one the login component took included.
  const std::vector<Dictionary> facebook =
      kits::KitRecorder::read(kits::kFacebookKitName, "openURL");
  const std::vector<Dictionary> attribution =
      kits::KitRecorder::read("attribution", "handleOpenURL");
  // The count must be exact before the entry is read: one record means the second address was not
  // passed to this kit.
  ASSERT_EQ(facebook.size(), 1u);
  EXPECT_EQ(facebook[0]["url"], Value(urls[0].text));
  ASSERT_EQ(attribution.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(attribution[i]["url"], Value(urls[i].text));
}

TEST_F(AccountOperationsTest, TheLaunchHookStartsTheLoginChannelsNotificationsAndAnalytics) {
  platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
  // The centre is shared and may already hold requests, so the check below compares against this
  // count and not against zero.
  const size_t authorizationsBefore = center.authorizationRequestsForTesting().size();
  sdk().application(platform::Application::shared(), {{"launched", "yes"}});

  EXPECT_EQ(kits::KitRecorder::read(kits::kFacebookKitName, "didFinishLaunching").size(), 1u);
  EXPECT_EQ(kits::KitRecorder::read("analytics", "start").size(), 1u);
  // Sound and alert.
  const std::vector<uint32_t> authorizations = center.authorizationRequestsForTesting();
  ASSERT_EQ(authorizations.size(), authorizationsBefore + 1);
  // The options are bits, 2 and 4 adding up to 6. Equality also fails if a further option is
  // requested.
  EXPECT_EQ(authorizations.back(), 6u);
}

TEST_F(AccountOperationsTest, SignOutAndTheTimeStampCheckAnswerFromTheirComponents) {
  HandlerCalls calls;
  sdk().logoutThird(3, calls.handler());
  // Counted without waiting, so the handler has to be called before logoutThird returns.
  ASSERT_EQ(calls.calls().size(), 1u);
  EXPECT_TRUE(calls.only().success);
  EXPECT_TRUE(calls.only().result.empty());

  const auto now = static_cast<int64_t>(platform::Clock::current().now());
  // Only a time before the present counts as out. With a present of 1000, 999 is out while 1000
  // and 1060 are not.
  EXPECT_TRUE(sdk().IsTimeStampOut(now - 1));
  EXPECT_FALSE(sdk().IsTimeStampOut(now));
  EXPECT_FALSE(sdk().IsTimeStampOut(now + 60));
}

class PurchaseOperationsTest : public FacadeTest {};

TEST_F(PurchaseOperationsTest, AnIncompleteOrderIsRefusedByThePurchaseComponent) {
  HandlerCalls calls;
  sdk().createOrderWithDic({{"server_id", "s1"}}, false, calls.handler());
  // No wait here either: the refusal must come before createOrderWithDic returns. The order holds
  // nothing but a server id, and the last check shows that a refused order is not kept as
  // unfinished.
  ASSERT_EQ(calls.calls().size(), 1u);
  EXPECT_FALSE(calls.only().success);
  EXPECT_EQ(calls.only().result["code"], Value("1"));
  EXPECT_TRUE(sdk().getUnFinishOrders().empty());
}

TEST_F(PurchaseOperationsTest, TheProductListComesFromTheLoginServer) {
  HandlerCalls calls;
  sdk().getProductList(Value("ignored"), calls.handler());
  ASSERT_TRUE(calls.waitFor());
  // Only the shape is checked, so the case does not depend on which products the server lists.
  EXPECT_TRUE(calls.only().result["result"]["product"].isArray())
      << Value(calls.only().result).describe();
}

TEST_F(PurchaseOperationsTest, TheAdvertOperationsNeverAnswer) {
  HandlerCalls calls;
  sdk().preSetupReward(Value("reward-1"));
  sdk().adver_isReward(Value("reward-1"), Value("server"), calls.handler());
  // Returns true although the handler is never called, so a caller must not take this result as a
  // promise of an answer.
  EXPECT_TRUE(sdk().adver_showRewardWithMsg(Value("reward-1"), calls.handler()));
  // Runs whatever is queued on the main loop, so an answer posted there would be recorded before
  // the check for none.
  platform::MainLoop::main().runUntilIdle();
  EXPECT_TRUE(calls.calls().empty());
}

class ReportOperationsTest : public FacadeTest {};

TEST_F(ReportOperationsTest, GameReportsAreSentByTheAnalyticsComponent) {
  struct Case {
    const char* path;
    std::function<bool(ZQPublicSDK&, const Value&)> report;
    Dictionary valid;
  };
  // Each row joins a path, the call that should reach it and a dictionary the call accepts. The
  // required fields differ between the reports, so the dictionaries cannot be shared.
  const Case cases[] = {
      {"/api/game_trace/step_report",
       [](ZQPublicSDK& s, const Value& d) { return s.gameStepReport(d); },
       {{"area_id", "1"}, {"step_info", "{\"step\":3}"}}},
      {"/api/game_trace/err_report",
       [](ZQPublicSDK& s, const Value& d) { return s.gameErrReport(d); },
       {{"area_id", "1"}, {"role_id", "r-1"}, {"err_info", "boom"}}},
      {"/api/game_trace/ad_cash",
       [](ZQPublicSDK& s, const Value& d) { return s.gameAdCashReport(d); },
       {{"area_id", "1"}, {"role_id", "r-1"}, {"ad_type", "reward"}, {"revenue", "0.01"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An absent value must be refused at once through the return value.
    EXPECT_FALSE(c.report(sdk(), Value()));
    EXPECT_TRUE(c.report(sdk(), Value(c.valid)));
    // The call returns before the report has necessarily arrived, so the loop is pumped until the
    // simulator holds one report on this path.
    EXPECT_TRUE(pumpUntil([&] { return sim.traces(c.path).size() == 1; }));
  }
}

}  // namespace
}  // namespace facadetest
