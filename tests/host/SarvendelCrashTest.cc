// The app killed (SIGKILL) at each point of a purchase and launched again on the same device,
// with and without a new order at each relaunch: every paid order ends verified by the pay
// server exactly once, or stays stored and is verified at a later launch; none is lost, and
// none reaches the game as verified twice.

#include <signal.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/PurchaseOutcomes.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"
#include "tests/support/PublisherSim.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr char kPurchase[] =
    "{\"call\": \"f_login\", \"params\": {\"type\": \"1\"}}\n"
    "{\"waitFor\": 1000, \"timeout\": 15}\n"
    "{\"call\": \"f_accountLogin\", \"params\": {\"type\": \"1\", \"accountToken\": \"${1000.account_token}\"}}\n"
    "{\"waitFor\": 1003, \"timeout\": 15}\n"
    "{\"call\": \"f_applePay\", \"params\": {\"json\": \"{\\\"server_id\\\":\\\"1\\\",\\\"role_id\\\":\\\"r\\\","
    "\\\"extension\\\":\\\"x\\\",\\\"sdk_pay_id\\\":\\\"1\\\",\\\"product_id\\\":\\\"gems_60\\\","
    "\\\"app_order_id\\\":\\\"g-1\\\",\\\"callback_url\\\":\\\"https://game.example/cb\\\"}\"}}\n"
    "{\"wait\": 60}\n";
// Long enough for the re-verification three seconds after launch and a held sheet's answer.
constexpr char kRelaunch[] = "{\"wait\": 7}\n";

struct KillPoint {
  const char* name;
  Dictionary sheet;       // the App Store sheet's answer, none for an instant "buy"
  Dictionary fault;       // armed on the verification path, none for no fault
  const char* trigger;    // the kill comes as soon as the transcript shows this
  bool paymentStored;     // ... and the App Store has stored the payment
};

// The points of a purchase at which the app is killed.
std::vector<KillPoint> killPoints() {
  return {
      {"payment added", Dictionary{{"answer", "buy"}, {"after", 3}}, {}, "正在发起内购", true},
      {"transaction purchased, verification not taken", {},
       Dictionary{{"mode", "delay"}, {"delay_ms", 5000}}, "内购结束，通知后台进行校验", false},
      {"verification taken, answer not back", {},
       Dictionary{{"mode", "delay"}, {"delay_ms", 5000}, {"handled", true}}, "内购结束，通知后台进行校验", false},
      {"verified", {}, {}, "\"type\" : 3101", false},
  };
}

// Plays the purchase on `app`'s device and kills the app at `point`; the 3101s it got by then
// are added to `verified`.
void killDuringPurchase(const PublisherSim& sim, SarvendelAppRun& app, const KillPoint& point,
                        std::map<std::string, int>& verified) {
  if (!point.sheet.empty()) app.setDeviceSetting("appStoreSheet", point.sheet);
  if (!point.fault.empty()) {
    Dictionary fault = point.fault;
    fault.set("path", "/api/recharge/notify/apple");
    sim.armFault(fault);
  }
  const pid_t child = app.start(app.writeScript("purchase.jsonl", kPurchase));
  ASSERT_TRUE(app.waitForTranscript(child, point.trigger, 30)) << app.sdkLog();
  if (point.paymentStored) {
    ASSERT_TRUE(waitForAppStoreLedger(app, "pendingAnswer", 10));
  }
  ::kill(child, SIGKILL);
  EXPECT_EQ(SarvendelAppRun::wait(child, 10).status, 128 + SIGKILL);
  for (const auto& [orderID, count] : verifiedOrders(app)) verified[orderID] += count;
}

bool allCreditedOnce(const SarvendelAppRun& app, const PublisherSim& sim) {
  const std::set<std::string> paid = paidTransactions(app);
  const std::multiset<std::string> credited = creditedTransactions(sim);
  return std::set<std::string>(credited.begin(), credited.end()) == paid &&
         credited.size() == paid.size();
}

TEST(SarvendelCrashTest, NoPaidOrderIsLostWhenTheAppIsKilledDuringAPurchase) {
  for (const KillPoint& point : killPoints()) {
    SCOPED_TRACE(point.name);
    PublisherSim sim(SarvendelAppRun::simOptions());
    SarvendelAppRun app(&sim);
    std::map<std::string, int> verified;
    killDuringPurchase(sim, app, point, verified);
    if (testing::Test::HasFatalFailure()) return;

    // Launch again until every paid transaction is credited; two launches are the most needed
    // (a held payment completes during the first, its order is verified then or at the next).
    const std::string relaunch = app.writeScript("relaunch.jsonl", kRelaunch);
    for (int launch = 0; launch < 2; ++launch) {
      const AppRunResult result = app.play(relaunch);
      ASSERT_EQ(result.status, 0) << result.err;
      if (allCreditedOnce(app, sim)) break;
    }
    expectEveryPaymentCreditedOnce(app, sim, 1);  // the purchase went through in every case
  }
}

TEST(SarvendelCrashTest, NoPaidOrderIsLostOrVerifiedTwiceWhenEachRelaunchPlacesANewOrder) {
  for (const KillPoint& point : killPoints()) {
    SCOPED_TRACE(point.name);
    PublisherSim sim(SarvendelAppRun::simOptions());
    SarvendelAppRun app(&sim);
    std::map<std::string, int> verified;
    killDuringPurchase(sim, app, point, verified);
    if (testing::Test::HasFatalFailure()) return;
    // Every payment of the relaunches goes through at once.
    app.setDeviceSetting("appStoreSheet", "buy");

    for (int launch = 2; launch <= 3; ++launch) {
      const std::string script = app.writeScript(
          "relaunch.jsonl", payLine("g-" + std::to_string(launch)) +
                                "{\"waitFor\": 3002, \"timeout\": 30}\n" + kRelaunch);
      const AppRunResult result = app.play(script);
      ASSERT_EQ(result.status, 0) << result.err;
      for (const auto& [orderID, count] : verifiedOrders(app)) verified[orderID] += count;
    }
    expectEveryPaymentCreditedOnce(app, sim, 3);  // the killed purchase and one per relaunch
    for (const auto& [orderID, count] : verified) EXPECT_EQ(count, 1) << orderID;
  }
}

}  // namespace
