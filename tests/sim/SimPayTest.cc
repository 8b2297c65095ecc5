// The product list, order creation and receipt verification.

#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;
using simtest::resultText;

constexpr const char* kVerify = "/api/recharge/notify/apple";

class SimPayTest : public ::testing::Test {
 protected:
  PublisherSim sim;
  simtest::Session session = simtest::guestSession(sim, "device-1");
};

TEST_F(SimPayTest, ProductListComesFromTheConfiguration) {
  const platform::Value answer =
      sim.post("/api/recharge/create/getProduct", {{"pay_type", "apple"}});
  EXPECT_EQ(codeOf(answer), 200);
  EXPECT_EQ(answer["result"]["product"], sim.config()["sim_products"]);
  EXPECT_EQ(answer["result"]["product"].array()->at(0)["pay_product_id"].textOr(""),
            PublisherSim::kSku);
}

TEST_F(SimPayTest, OrderCreationNamesTheOrderAndTheSku) {
  const platform::Value purchase =
      sim.post("/api/recharge/create", simtest::purchaseOrder(session));
  EXPECT_EQ(codeOf(purchase), 200);
  EXPECT_EQ(resultText(purchase, "sku_id"), PublisherSim::kSku);

  Dictionary subscription = simtest::purchaseOrder(session);
  subscription.erase("app_order_id");
  const platform::Value sub = sim.post("/api/recharge/create/sub", subscription);
  EXPECT_EQ(codeOf(sub), 200);
  EXPECT_NE(resultText(sub, "order_id"), resultText(purchase, "order_id"));

  const platform::Array orders = sim.orders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]["order_id"].textOr(""), resultText(purchase, "order_id"));
  EXPECT_EQ(orders[0]["kind"].textOr(""), "purchase");
  EXPECT_EQ(orders[0]["user_id"].textOr(""), session.userId);
  EXPECT_EQ(orders[1]["kind"].textOr(""), "subscription");
  // The order keeps what the game sent, but no credential.
  EXPECT_EQ(orders[0]["params"]["role_id"].textOr(""), "r1");
  EXPECT_TRUE(orders[0]["params"]["token"].isAbsent());
  EXPECT_TRUE(orders[0]["params"]["sign"].isAbsent());
}

TEST_F(SimPayTest, OrderCreationRefusals) {
  const auto without = [&](std::initializer_list<const char*> keys) {
    Dictionary order = simtest::purchaseOrder(session);
    for (const char* key : keys) order.erase(key);
    return order;
  };
  Dictionary unknownProduct = simtest::purchaseOrder(session);
  unknownProduct.set("product_id", "no_such_product");
  Dictionary badToken = simtest::purchaseOrder(session);
  badToken.set("token", "nope");
  const struct {
    const char* name;
    const char* path;
    Dictionary order;
    int64_t code;
  } cases[] = {
      {"server_id", "/api/recharge/create", without({"server_id"}), 10001},
      {"role_id", "/api/recharge/create", without({"role_id"}), 10001},
      {"extension", "/api/recharge/create", without({"extension"}), 10001},
      {"pay_type", "/api/recharge/create", without({"pay_type"}), 10001},
      {"sdk_pay_id", "/api/recharge/create", without({"sdk_pay_id"}), 10001},
      {"product_id", "/api/recharge/create", without({"product_id"}), 10001},
      {"app_order_id of a purchase", "/api/recharge/create", without({"app_order_id"}), 10001},
      {"both callbacks", "/api/recharge/create", without({"callback_url"}), 10001},
      {"subscription callbacks", "/api/recharge/create/sub", without({"callback_url"}), 10001},
      {"unknown product", "/api/recharge/create", unknownProduct, 20001},
      {"no login", "/api/recharge/create", without({"token"}), 10002},
      {"unknown login token", "/api/recharge/create", badToken, 10002},
  };
  for (const auto& c : cases) {
    const platform::Value answer = sim.post(c.path, c.order);
    EXPECT_EQ(codeOf(answer), c.code) << c.name;
    EXPECT_FALSE(answer["msg"].textOr("").empty()) << c.name;
  }
  EXPECT_TRUE(sim.orders().empty());
}

TEST_F(SimPayTest, ReceiptOfTheOrdersTransactionVerifiesOnceAndRepeatsTheSame) {
  const std::string orderId = simtest::createOrder(sim, session);
  const std::string receipt = simtest::receiptFor(sim, "1000000001");
  const platform::Value first =
      sim.post(kVerify, simtest::verification(orderId, receipt, "1000000001"));
  EXPECT_EQ(codeOf(first), 200);
  EXPECT_EQ(resultText(first, "order_id"), orderId);
  EXPECT_EQ(resultText(first, "transaction_id"), "1000000001");

  const platform::Value repeat =
      sim.post(kVerify, simtest::verification(orderId, receipt, "1000000001"));
  EXPECT_EQ(repeat, first);

  const platform::Array orders = sim.orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["verify_count"].integerValue(), 2);
  EXPECT_TRUE(*orders[0]["verified"].boolean());
  EXPECT_EQ(orders[0]["transaction_id"].textOr(""), "1000000001");
}

TEST_F(SimPayTest, ATransactionIsCreditedToOneOrderOnly) {
  const std::string first = simtest::createOrder(sim, session);
  const std::string second = simtest::createOrder(sim, session);
  const std::string receipt = simtest::receiptFor(sim, "1000000001");
  EXPECT_EQ(codeOf(sim.post(kVerify, simtest::verification(first, receipt, "1000000001"))), 200);
  EXPECT_EQ(codeOf(sim.post(kVerify, simtest::verification(second, receipt, "1000000001"))), 21006);
  // Without a named transaction, the receipt's first purchase not yet credited is taken.
  const std::string both = platform::AppStoreReceipt::encode(
      "com.sarvendel.test",
      {{"1000000001", PublisherSim::kSku, 1}, {"1000000002", PublisherSim::kSku, 2}},
      sim.storeKey());
  const platform::Value answer = sim.post(kVerify, simtest::verification(second, both, ""));
  EXPECT_EQ(codeOf(answer), 200);
  EXPECT_EQ(resultText(answer, "transaction_id"), "1000000002");
}

TEST_F(SimPayTest, VerificationRefusals) {
  const std::string orderId = simtest::createOrder(sim, session);
  const auto with = [&](const char* key, platform::Value value) {
    Dictionary body =
        simtest::verification(orderId, simtest::receiptFor(sim, "1000000001"), "1000000001");
    body.set(key, std::move(value));
    return body;
  };
  Dictionary noReceipt = with("receiptData", "");
  noReceipt.erase("receiptData");
  const struct {
    const char* name;
    Dictionary body;
    int64_t code;
  } cases[] = {
      {"no receipt", noReceipt, 21002},
      {"receipt of another store key",
       with("receiptData",
            platform::AppStoreReceipt::encode(
                "com.sarvendel.test", {{"1000000001", PublisherSim::kSku, 1}}, "another-key")),
       21002},
      {"not a receipt", with("receiptData", "bm90IGEgcmVjZWlwdA=="), 21002},
      {"receipt without the transaction", with("tranction_id", "1000000009"), 21003},
      {"receipt of another product",
       with("receiptData", simtest::receiptFor(sim, "1000000001", "com.sarvendel.other")), 21003},
      {"unknown order", with("order_id", "SIM999"), 20002},
      {"no order", with("order_id", ""), 10001},
      {"payment not a number", with("payment", "4.99USD"), 400},
      {"timeStamp not a number", with("timeStamp", "yesterday"), 400},
  };
  for (const auto& c : cases) {
    const platform::Value answer = sim.post(kVerify, c.body);
    EXPECT_EQ(codeOf(answer), c.code) << c.name;
    EXPECT_FALSE(answer["msg"].textOr("").empty()) << c.name;
  }
  // A refusal does not settle the order: the right receipt still verifies it.
  EXPECT_EQ(codeOf(sim.post(kVerify, with("payment", "990000"))), 200);
}

TEST(SimPayBundleTest, ReceiptMustNameTheConfiguredApp) {
  PublisherSim sim({.extraConfig = {{"sim_bundle_id", "com.sarvendel.game"}}});
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const std::string orderId = simtest::createOrder(sim, session);
  const std::string otherApp = simtest::receiptFor(sim, "1000000001");  // com.sarvendel.test
  EXPECT_EQ(codeOf(sim.post(kVerify, simtest::verification(orderId, otherApp, "1000000001"))),
            21003);
  const std::string thisApp = platform::AppStoreReceipt::encode(
      "com.sarvendel.game", {{"1000000001", PublisherSim::kSku, 1}}, sim.storeKey());
  EXPECT_EQ(codeOf(sim.post(kVerify, simtest::verification(orderId, thisApp, "1000000001"))), 200);
}

TEST(SimPayStoreKeyTest, WithoutAStoreKeyEveryReceiptIsRefused) {
  PublisherSim sim({.withStoreKey = false});
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const std::string orderId = simtest::createOrder(sim, session);
  const platform::Value answer = sim.post(
      kVerify,
      simtest::verification(orderId, simtest::receiptFor(sim, "1000000001"), "1000000001"));
  EXPECT_EQ(codeOf(answer), 21002);
}

TEST(SimPayStoreKeyTest, StoreKeyCanComeFromAFile) {
  PublisherSim sim({.storeKeyInFile = true});
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const std::string orderId = simtest::createOrder(sim, session);
  const platform::Value answer = sim.post(
      kVerify,
      simtest::verification(orderId, simtest::receiptFor(sim, "1000000001"), "1000000001"));
  EXPECT_EQ(codeOf(answer), 200);
}

}  // namespace
