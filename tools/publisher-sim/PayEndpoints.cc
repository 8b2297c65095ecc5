#include "tools/publisher-sim/PayEndpoints.h"

#include "platform/appstore/AppStoreReceipt.h"

namespace {

// Required keys of an order, in the order the SDK tests them; "app_order_id" only for purchases.
constexpr const char* kRequiredOrderKeys[] = {"server_id", "role_id",    "extension",
                                              "pay_type",  "sdk_pay_id", "product_id"};

SimAnswer missing(const std::string& key) {
  return SimAnswer::failure(SimCode::kMissingParameter, "missing parameter: " + key);
}

}  // namespace

void PayEndpoints::registerOn(SimServer& server) {
  server.post("/api/recharge/create/getProduct", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return products(r); });
  server.post("/api/recharge/create", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return createOrder(r, false); });
  server.post("/api/recharge/create/sub", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return createOrder(r, true); });
  server.post("/api/recharge/notify/apple", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return verify(r); });
}

SimAnswer PayEndpoints::products(const SimRequest&) {
  return SimAnswer::ok({{"product", config_.products}});
}

SimAnswer PayEndpoints::createOrder(const SimRequest& request, bool subscription) {
  const std::optional<std::string> userId = store_.userForToken(request.text("token"));
  if (!userId) return SimAnswer::failure(SimCode::kTokenInvalid, "login token invalid or expired");
  for (const char* key : kRequiredOrderKeys) {
    if (!request.has(key)) return missing(key);
  }
  if (!subscription && !request.has("app_order_id")) return missing("app_order_id");
  if (!request.has("callback_id") && !request.has("callback_url")) {
    return missing("callback_id or callback_url");
  }
  // The game names its product by its own id or by the App Store one.
  const std::string productId = request.text("product_id");
  const platform::Value* product = nullptr;
  for (const platform::Value& entry : config_.products) {
    if (entry["product_id"].textOr("") == productId ||
        entry["pay_product_id"].textOr("") == productId) {
      product = &entry;
      break;
    }
  }
  if (product == nullptr) {
    return SimAnswer::failure(SimCode::kUnknownProduct, "unknown product: " + productId);
  }
  SimOrderDraft draft{subscription ? "subscription" : "purchase",
                      *userId,
                      productId,
                      (*product)["pay_product_id"].textOr(""),
                      request.text("app_order_id"),
                      request.params};
  const std::string orderId = store_.createOrder(draft);
  return SimAnswer::ok(
      {{"order_id", orderId}, {"sku_id", draft.skuId}, {"app_order_id", draft.appOrderId}});
}

SimAnswer PayEndpoints::verify(const SimRequest& request) {
  const std::string orderId = request.text("order_id");
  if (orderId.empty()) return missing("order_id");
  if (request.has("payment") && !isDecimalNumber(request.text("payment"))) {
    return SimAnswer::failure(SimCode::kBadRequest, "\"payment\" must be a decimal number");
  }
  if (request.has("timeStamp") && !parseWholeNumber(request.text("timeStamp"))) {
    return SimAnswer::failure(SimCode::kBadRequest, "\"timeStamp\" must be a whole number");
  }
  const std::optional<SimOrder> order = store_.countVerification(orderId);
  if (!order) return SimAnswer::failure(SimCode::kUnknownOrder, "unknown order: " + orderId);
  if (order->verified) return SimAnswer{order->answer};

  if (storeKey_.empty()) {
    return SimAnswer::failure(SimCode::kReceiptInvalid, "the simulator has no store key");
  }
  const std::string receiptText = request.text("receiptData");
  if (receiptText.empty()) return SimAnswer::failure(SimCode::kReceiptInvalid, "no receipt");
  const std::optional<platform::ReceiptContents> receipt =
      platform::AppStoreReceipt::verify(receiptText, storeKey_);
  if (!receipt) return SimAnswer::failure(SimCode::kReceiptInvalid, "receipt not authentic");
  if (!config_.bundleId.empty() && receipt->bundleId != config_.bundleId) {
    return SimAnswer::failure(SimCode::kReceiptMismatch, "receipt of another app");
  }

  // The purchase the client names, or else every purchase of the order's product in turn.
  const std::string transactionId = request.text("tranction_id");
  bool sawPurchase = false;
  for (const platform::InAppPurchase& purchase : receipt->inApp) {
    if (purchase.productId != order->skuId) continue;
    if (!transactionId.empty() && purchase.transactionId != transactionId) continue;
    sawPurchase = true;
    SimAnswer answer = SimAnswer::ok({{"order_id", order->orderId},
                                      {"transaction_id", purchase.transactionId},
                                      {"product_id", purchase.productId},
                                      {"user_id", order->userId}});
    switch (store_.credit(order->orderId, purchase.transactionId, answer.body)) {
      case SimStore::CreditOutcome::kCredited:
      case SimStore::CreditOutcome::kAlreadyVerified:
        return answer;
      case SimStore::CreditOutcome::kTransactionUsed:
        continue;
    }
  }
  if (sawPurchase) {
    return SimAnswer::failure(SimCode::kTransactionUsed,
                              "the purchase has been credited to another order");
  }
  return SimAnswer::failure(SimCode::kReceiptMismatch,
                            "the receipt holds no purchase of this order");
}
