#pragma once
// The App Store receipt of the simulated device, written by the App Store stand-in and checked
// by the publisher-server simulator.
//
// Format: Base64 (standard alphabet, padded, no line breaks) of the JSON object
//   {"bundle_id": text, "in_app": [{"transaction_id": text, "product_id": text,
//    "purchase_date_ms": integer}, ...], "sig": text}
// where "sig" is the lower-case hexadecimal HMAC-SHA256, keyed with the store key, of the compact
// JSON (platform::json::writeCompact) of the same object without "sig": members in the order
// shown, each purchase's members in the order shown.
// Thread-safety: stateless.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct InAppPurchase {
  std::string transactionId;
  std::string productId;
  int64_t purchaseDateMs = 0;
  bool operator==(const InAppPurchase&) const = default;
};

struct ReceiptContents {
  std::string bundleId;
  std::vector<InAppPurchase> inApp;
  bool operator==(const ReceiptContents&) const = default;
};

class AppStoreReceipt {
 public:
  // The Base64 receipt text. An empty key is refused (empty result): a receipt nobody can check
  // is worth nothing.
  static std::string encode(const std::string& bundleId, const std::vector<InAppPurchase>& inApp,
                            std::string_view storeKey);

  // The contents of a receipt whose signature holds under `storeKey`; nullopt for anything else
  // (bad Base64, not the JSON above, a wrong or missing "sig", an empty key).
  static std::optional<ReceiptContents> verify(std::string_view base64, std::string_view storeKey);
};

}  // namespace platform
