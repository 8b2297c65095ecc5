#pragma once
// Small steps shared by the simulator's tests: signing in, placing an order, making a receipt.

#include <string>

#include "platform/appstore/AppStoreReceipt.h"
#include "platform/base/Value.h"
#include "tests/support/PublisherSim.h"

namespace simtest {

inline int64_t codeOf(const platform::Value& answer) { return answer["code"].integerValue(); }

inline std::string resultText(const platform::Value& answer, std::string_view key) {
  return answer["result"][key].textOr("");
}

struct Session {
  std::string userId;
  std::string token;
};

inline std::string accountToken(const PublisherSim& sim, const std::string& path,
                                platform::Dictionary credential) {
  return resultText(sim.post(path, std::move(credential)), "account_token");
}

inline std::string guestToken(const PublisherSim& sim, const std::string& imei) {
  return accountToken(sim, "/api/user/account/guestLogin", {{"imei", imei}});
}

inline Session login(const PublisherSim& sim, const std::string& accountToken) {
  const platform::Value answer = sim.post("/api/user/login", {{"account_token", accountToken}});
  return {resultText(answer, "user_id"), resultText(answer, "token")};
}

inline Session guestSession(const PublisherSim& sim, const std::string& imei) {
  return login(sim, guestToken(sim, imei));
}

// A complete purchase order as the SDK posts it.
inline platform::Dictionary purchaseOrder(const Session& session) {
  return {{"token", session.token},
          {"server_id", "s1"},
          {"role_id", "r1"},
          {"extension", ""},
          {"pay_type", "apple"},
          {"sdk_pay_id", "1"},
          {"product_id", PublisherSim::kProductId},
          {"app_order_id", "game-order-1"},
          {"callback_url", "https://game.example/callback"}};
}

inline std::string createOrder(const PublisherSim& sim, const Session& session) {
  return resultText(sim.post("/api/recharge/create", purchaseOrder(session)), "order_id");
}

inline std::string receiptFor(const PublisherSim& sim, const std::string& transactionId,
                              const std::string& productId = PublisherSim::kSku) {
  return platform::AppStoreReceipt::encode(
      "com.sarvendel.test", {{transactionId, productId, 1700000000000}}, sim.storeKey());
}

// The verification body as the SDK's order record gives it.
inline platform::Dictionary verification(const std::string& orderId, const std::string& receipt,
                                         const std::string& transactionId) {
  return {{"payment", "990000"},           {"userID", "100001"},
          {"timeStamp", "1700000000"},     {"order_id", orderId},
          {"payment_code", "USD"},         {"receiptData", receipt},
          {"tranction_id", transactionId}, {"productIdentifier", PublisherSim::kSku},
          {"app_order_id", "game-order-1"}};
}

}  // namespace simtest
