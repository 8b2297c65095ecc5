#include "platform/appstore/AppStoreReceipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/base/Base64.h"
#include "platform/base/Crypto.h"
#include "platform/base/Hex.h"
#include "platform/base/Value.h"
#include "platform/codec/Json.h"

namespace platform {
namespace {

constexpr size_t kSignatureHexLength = 64;

std::string hmacHex(std::string_view key, std::string_view message) {
  ensureCryptoLibraryInitialised();
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macLength);
  return hexEncode(mac, macLength);
}

// The signed part of the receipt, in its fixed member order.
Dictionary signedBody(const std::string& bundleId, const std::vector<InAppPurchase>& inApp) {
  Array purchases;
  for (const InAppPurchase& purchase : inApp) {
    purchases.emplace_back(Dictionary{{"transaction_id", purchase.transactionId},
                                      {"product_id", purchase.productId},
                                      {"purchase_date_ms", purchase.purchaseDateMs}});
  }
  return Dictionary{{"bundle_id", bundleId}, {"in_app", std::move(purchases)}};
}

std::optional<InAppPurchase> readPurchase(const Value& value) {
  const Dictionary* entry = value.dictionary();
  if (entry == nullptr || entry->size() != 3) return std::nullopt;
  const std::string* transactionId = entry->get("transaction_id").text();
  const std::string* productId = entry->get("product_id").text();
  const int64_t* purchaseDateMs = entry->get("purchase_date_ms").integer();
  if (transactionId == nullptr || productId == nullptr || purchaseDateMs == nullptr) {
    return std::nullopt;
  }
  return InAppPurchase{*transactionId, *productId, *purchaseDateMs};
}

}  // namespace

std::string AppStoreReceipt::encode(const std::string& bundleId,
                                    const std::vector<InAppPurchase>& inApp,
                                    std::string_view storeKey) {
  if (storeKey.empty()) return "";
  Dictionary receipt = signedBody(bundleId, inApp);
  const std::optional<std::string> body = json::writeCompact(receipt);
  if (!body) return "";
  receipt.set("sig", hmacHex(storeKey, *body));
  const std::optional<std::string> document = json::writeCompact(receipt);
  return document ? base64Encode(*document) : "";
}

std::optional<ReceiptContents> AppStoreReceipt::verify(std::string_view base64,
                                                       std::string_view storeKey) {
  if (storeKey.empty()) return std::nullopt;
  const std::optional<std::string> document = base64Decode(base64);
  if (!document) return std::nullopt;
  const Value parsed = json::parse(*document);
  const Dictionary* receipt = parsed.dictionary();
  // Members beyond the three would travel unsigned, so a receipt holding any is refused.
  if (receipt == nullptr || receipt->size() != 3) return std::nullopt;
  const std::string* bundleId = receipt->get("bundle_id").text();
  const Array* purchases = receipt->get("in_app").array();
  const std::string* signature = receipt->get("sig").text();
  if (bundleId == nullptr || purchases == nullptr || signature == nullptr ||
      signature->size() != kSignatureHexLength) {
    return std::nullopt;
  }
  ReceiptContents contents{*bundleId, {}};
  for (const Value& value : *purchases) {
    std::optional<InAppPurchase> purchase = readPurchase(value);
    if (!purchase) return std::nullopt;
    contents.inApp.push_back(std::move(*purchase));
  }
  const std::optional<std::string> body =
      json::writeCompact(signedBody(contents.bundleId, contents.inApp));
  if (!body) return std::nullopt;
  const std::string expected = hmacHex(storeKey, *body);
  if (CRYPTO_memcmp(expected.data(), signature->data(), kSignatureHexLength) != 0) {
    return std::nullopt;
  }
  return contents;
}

}  // namespace platform
