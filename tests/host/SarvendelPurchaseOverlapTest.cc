// Payments of one launch that complete in the next while that launch has work of its own: a new
// order being created or paid, or a stored order verified again. Played with the built app, the
// publisher simulator and SIGKILL: each payment is credited to its own order exactly once, and
// each order reaches the game as verified once.

#include <signal.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/KeyValueStore.h"
#include "tests/host/PurchaseOutcomes.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr char kVerifyPath[] = "/api/recharge/notify/apple";
constexpr char kCreatePath[] = "/api/recharge/create";

struct Overlap {
  const char* name;
  Value firstSheet;          // the payment sheet's answers in the launch that is killed
  Dictionary firstFault;     // armed for that launch; none for none
  std::string firstScript;   // after the sign-in
  const char* trigger;       // the kill comes once the transcript shows this ...
  const char* ledgerText;    // ... and the App Store's ledger this
  Value relaunchSheet;       // the answers of the next launch, the held payment's first
  Dictionary relaunchFault;  // armed for that launch; none for none
  std::string relaunchScript;
  size_t paid;               // transactions paid in all
};

std::vector<Overlap> overlaps() {
  const std::string heldPurchase = payLine("g-1") + "{\"wait\": 60}\n";
  return {
      {"a payment left open completes while a new order is created", "hold", {}, heldPurchase,
       "正在发起内购", "sarvendel.gems.60",
       Array{Dictionary{{"answer", "buy"}, {"after", 1}}, "buy"},
       Dictionary{{"path", kCreatePath}, {"mode", "delay"}, {"delay_ms", 3000}},
       payLine("g-2") + "{\"wait\": 8}\n", 2},
      {"a payment left open completes while a new purchase pays", "hold", {}, heldPurchase,
       "正在发起内购", "sarvendel.gems.60",
       Array{Dictionary{{"answer", "buy"}, {"after", 2.5}}, Dictionary{{"answer", "buy"}, {"after", 4}}},
       {}, payLine("g-2") + "{\"wait\": 9}\n", 2},
      {"a payment left open completes after a stored order's answer", Array{"buy", "hold"},
       Dictionary{{"path", kVerifyPath}, {"mode", "code"}, {"code", 21002}},
       payLine("g-1") + "{\"waitFor\": 3103, \"timeout\": 15}\n" + payLine("g-2") +
           "{\"wait\": 60}\n",
       "\"type\" : 3103", "sarvendel.gems.60", Array{Dictionary{{"answer", "buy"}, {"after", 5}}},
       {}, "{\"wait\": 9}\n", 2},
      {"a slow pay server at relaunch", Dictionary{{"answer", "buy"}, {"after", 3}}, {},
       heldPurchase, "正在发起内购", "pendingAnswer", "buy",
       Dictionary{{"path", kVerifyPath}, {"mode", "delay"}, {"delay_ms", 4500}, {"count", 2}},
       "{\"wait\": 9}\n", 1},
  };
}

TEST(SarvendelPurchaseOverlapTest, EveryPaymentIsCreditedToItsOwnOrderOnce) {
  for (const Overlap& c : overlaps()) {
    SCOPED_TRACE(c.name);
    PublisherSim sim(SarvendelAppRun::simOptions());
    SarvendelAppRun app(&sim);
    app.setDeviceSetting("appStoreSheet", c.firstSheet);
    if (!c.firstFault.empty()) sim.armFault(c.firstFault);
    const pid_t child = app.start(app.writeScript("first.jsonl", signInLines() + c.firstScript));
    ASSERT_TRUE(app.waitForTranscript(child, c.trigger, 30)) << app.sdkLog();
    ASSERT_TRUE(waitForAppStoreLedger(app, c.ledgerText, 10));
    ::kill(child, SIGKILL);
    EXPECT_EQ(SarvendelAppRun::wait(child, 10).status, 128 + SIGKILL);
    std::vector<Value> verified = verifiedSummaries(app);

    app.setDeviceSetting("appStoreSheet", c.relaunchSheet);
    if (!c.relaunchFault.empty()) sim.armFault(c.relaunchFault);
    const AppRunResult result = app.play(app.writeScript("relaunch.jsonl", c.relaunchScript));
    ASSERT_EQ(result.status, 0) << result.err;
    for (const Value& summary : verifiedSummaries(app)) verified.push_back(summary);

    expectEveryPaymentCreditedOnce(app, sim, c.paid);
    // Each order once, with its own game order id and its own transaction.
    std::map<std::string, Value> byOrder;
    for (const Value& summary : verified) {
      EXPECT_TRUE(byOrder.emplace(summary["sdk_order_id"].textOr(), summary).second)
          << "verified twice: " << summary["sdk_order_id"].textOr();
    }
    EXPECT_EQ(byOrder.size(), c.paid);
    for (const Value& order : sim.orders()) {
      const auto found = byOrder.find(order["order_id"].textOr());
      if (found == byOrder.end()) continue;
      EXPECT_EQ(found->second["app_order_id"], order["app_order_id"]);
      EXPECT_EQ(found->second["order_id"], order["transaction_id"]);
    }
  }
}

TEST(SarvendelPurchaseOverlapTest, APaymentLeftOpenByTheEarlierBuildIsVerifiedWithItsSnapshot) {
  PublisherSim sim(SarvendelAppRun::simOptions());
  SarvendelAppRun app(&sim);
  app.setDeviceSetting("appStoreSheet", "hold");
  const pid_t child = app.start(
      app.writeScript("first.jsonl", signInLines() + payLine("g-1") + "{\"wait\": 60}\n"));
  ASSERT_TRUE(app.waitForTranscript(child, "正在发起内购", 30)) << app.sdkLog();
  ASSERT_TRUE(waitForAppStoreLedger(app, "sarvendel.gems.60", 10));
  ::kill(child, SIGKILL);
  EXPECT_EQ(SarvendelAppRun::wait(child, 10).status, 128 + SIGKILL);
  // What the earlier build kept of the payment: the order snapshot, no payment ledger.
  {
    platform::KeyValueStore cache(app.deviceFolder() + "/Library/Caches/ZQCache.sqlite");
    ASSERT_TRUE(cache.get("CACHE_LastOrder").isRecord());
    ASSERT_TRUE(cache.contains("kOrderPaymentCache"));
    cache.remove("kOrderPaymentCache");
  }

  app.setDeviceSetting("appStoreSheet", "buy");
  const AppRunResult result = app.play(app.writeScript("relaunch.jsonl", "{\"wait\": 5}\n"));
  ASSERT_EQ(result.status, 0) << result.err;
  expectEveryPaymentCreditedOnce(app, sim, 1);
  const std::vector<Value> verified = verifiedSummaries(app);
  ASSERT_EQ(verified.size(), 1u);
  EXPECT_EQ(verified[0]["app_order_id"], Value("g-1"));
}

}  // namespace
