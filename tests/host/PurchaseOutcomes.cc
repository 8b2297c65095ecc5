/*
 * Reads the outcome of a purchase run from the receipt file, the simulator's orders and the app's
 * transcript, and reduces each to ids that can be compared. The paid and credited sides are
 * gathered separately and meet in expectEveryPaymentCreditedOnce(). The last two functions go the
 * other way and build script text, one JSON object per line.
 */
#include "tests/host/PurchaseOutcomes.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/support/Files.h"

using platform::Value;

std::set<std::string> paidTransactions(const SarvendelAppRun& app) {
  std::set<std::string> ids;
  const Value receipt = platform::json::parse(fileContents(app.appPath() + "/StoreKit/receipt"));
  // Without an in_app array the result is an empty set, not an error.
  if (const platform::Array* purchases = receipt["in_app"].array()) {
    for (const Value& purchase : *purchases) ids.insert(purchase["transaction_id"].textOr());
  }
  return ids;
}

std::multiset<std::string> creditedTransactions(const PublisherSim& sim) {
  std::multiset<std::string> ids;
  for (const Value& order : sim.orders()) {
    // Unverified orders are left out; the multiset keeps a transaction that was credited twice.
    if (order["verified"].boolValue()) ids.insert(order["transaction_id"].textOr());
  }
  return ids;
}

void expectEveryPaymentCreditedOnce(const SarvendelAppRun& app, const PublisherSim& sim,
                                    size_t paidCount) {
  const std::set<std::string> paid = paidTransactions(app);
  const std::multiset<std::string> credited = creditedTransactions(sim);
  EXPECT_EQ(paid.size(), paidCount) << app.sdkLog();
  EXPECT_EQ(std::set<std::string>(credited.begin(), credited.end()), paid) << app.sdkLog();
  // Catches double credits, which the set comparison hides: with a and b paid and a, a, b credited
  // the sets are equal, but the sizes are 3 and 2.
  EXPECT_EQ(credited.size(), paid.size());
}

std::vector<Value> verifiedSummaries(const SarvendelAppRun& app) {
  std::vector<Value> summaries;
  for (const Value& message : app.messages()) {
    if (message["type"].integerValue() == 3101) {
      // The result member is itself JSON held as text, so it needs a parse of its own.
      summaries.push_back(platform::json::parse(message["result"].textOr()));
    }
  }
  return summaries;
}

std::map<std::string, int> verifiedOrders(const SarvendelAppRun& app) {
  std::map<std::string, int> counts;
  for (const Value& summary : verifiedSummaries(app)) ++counts[summary["sdk_order_id"].textOr()];
  return counts;
}

bool waitForAppStoreLedger(const SarvendelAppRun& app, const std::string& text, double boundSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
  // The time is checked before each read, so a bound of zero returns false without looking at the
  // file.
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string contents =
        fileContents(app.deviceFolder() + "/Library/AppStore/transactions.plist");
    if (contents.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // watching the device's files
  }
  return false;
}

std::string signInLines() {
  // The account login takes its token from the type 1000 message, so the wait for that message
  // must stand before it.
  return "{\"call\": \"f_login\", \"params\": {\"type\": \"1\"}}\n"
         "{\"waitFor\": 1000, \"timeout\": 15}\n"
         "{\"call\": \"f_accountLogin\", \"params\": {\"type\": \"1\", \"accountToken\": "
         "\"${1000.account_token}\"}}\n"
         "{\"waitFor\": 1003, \"timeout\": 15}\n";
}

std::string payLine(const std::string& appOrderID) {
  platform::Dictionary order{{"server_id", "1"},      {"role_id", "r"},
                             {"extension", "x"},      {"sdk_pay_id", "1"},
                             {"product_id", "gems_60"}, {"app_order_id", appOrderID},
                             {"callback_url", "https://game.example/cb"}};
  // The order is passed as JSON text under "json", not as a nested object, so it is written once
  // alone and then escaped inside the line.
  const Value call(platform::Dictionary{
      {"call", "f_applePay"},
      {"params", platform::Dictionary{{"json", platform::json::writeCompact(Value(order)).value_or("")}}}});
  return platform::json::writeCompact(call).value_or("") + "\n";
}
