// The app killed (SIGKILL) at each point of a purchase and launched again on the same device:
// every paid order ends verified by the pay server exactly once, or stays stored and is
// verified at a later launch; none is lost.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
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

// The transactions the device's App Store receipt holds: what the player paid for.
std::set<std::string> paidTransactions(const SarvendelAppRun& app) {
  std::set<std::string> ids;
  const Value receipt = platform::json::parse(fileContents(app.appPath() + "/StoreKit/receipt"));
  if (const platform::Array* purchases = receipt["in_app"].array()) {
    for (const Value& purchase : *purchases) ids.insert(purchase["transaction_id"].textOr());
  }
  return ids;
}

// The transactions of the orders the pay server verified; each order counted once.
std::multiset<std::string> creditedTransactions(const PublisherSim& sim) {
  std::multiset<std::string> ids;
  for (const Value& order : sim.orders()) {
    if (order["verified"].boolValue()) ids.insert(order["transaction_id"].textOr());
  }
  return ids;
}

struct KillPoint {
  const char* name;
  Dictionary sheet;       // the App Store sheet's answer, none for an instant "buy"
  Dictionary fault;       // armed on the verification path, none for no fault
  const char* trigger;    // the kill comes as soon as the transcript shows this
  bool paymentStored;     // ... and the App Store has stored the payment
};

// Until the device's App Store keeps an unfinished payment across launches.
bool waitForStoredPayment(const SarvendelAppRun& app, double boundSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fileContents(app.deviceFolder() + "/Library/AppStore/transactions.plist").find("pendingAnswer") != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // watching the device's files
  }
  return false;
}

TEST(SarvendelCrashTest, NoPaidOrderIsLostWhenTheAppIsKilledDuringAPurchase) {
  const KillPoint points[] = {
      {"payment added", Dictionary{{"answer", "buy"}, {"after", 3}}, {}, "正在发起内购", true},
      {"transaction purchased, verification not taken", {},
       Dictionary{{"mode", "delay"}, {"delay_ms", 5000}}, "内购结束，通知后台进行校验", false},
      {"verification taken, answer not back", {},
       Dictionary{{"mode", "delay"}, {"delay_ms", 5000}, {"handled", true}}, "内购结束，通知后台进行校验", false},
      {"verified", {}, {}, "\"type\" : 3101", false},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    PublisherSim sim(SarvendelAppRun::simOptions());
    SarvendelAppRun app(&sim);
    if (!point.sheet.empty()) app.setDeviceSetting("appStoreSheet", point.sheet);
    if (!point.fault.empty()) {
      Dictionary fault = point.fault;
      fault.set("path", "/api/recharge/notify/apple");
      sim.armFault(fault);
    }

    const pid_t child = app.start(app.writeScript("purchase.jsonl", kPurchase));
    ASSERT_TRUE(app.waitForTranscript(child, point.trigger, 30)) << app.sdkLog();
    if (point.paymentStored) {
      ASSERT_TRUE(waitForStoredPayment(app, 10));
    }
    ::kill(child, SIGKILL);
    EXPECT_EQ(SarvendelAppRun::wait(child, 10).status, 128 + SIGKILL);

    // Launch again until every paid transaction is credited; two launches are the most needed
    // (a held payment completes during the first, its order is verified then or at the next).
    const std::string relaunch = app.writeScript("relaunch.jsonl", kRelaunch);
    for (int launch = 0; launch < 2; ++launch) {
      const AppRunResult result = app.play(relaunch);
      ASSERT_EQ(result.status, 0) << result.err;
      const std::set<std::string> paid = paidTransactions(app);
      const std::multiset<std::string> credited = creditedTransactions(sim);
      if (std::set<std::string>(credited.begin(), credited.end()) == paid && credited.size() == paid.size()) break;
    }
    const std::set<std::string> paid = paidTransactions(app);
    const std::multiset<std::string> credited = creditedTransactions(sim);
    EXPECT_EQ(paid.size(), 1u);  // the purchase went through in every case
    EXPECT_EQ(std::set<std::string>(credited.begin(), credited.end()), paid);
    EXPECT_EQ(credited.size(), paid.size());  // no transaction pays for two orders
  }
}

}  // namespace
