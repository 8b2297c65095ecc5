#include <gtest/gtest.h>

#include <functional>

#include "platform/appstore/AppStoreReceipt.h"
#include "platform/base/Base64.h"
#include "platform/codec/Json.h"

namespace {

using platform::AppStoreReceipt;
using platform::base64Decode;
using platform::base64Encode;
using platform::InAppPurchase;

constexpr const char* kKey = "device-store-key";

const std::vector<InAppPurchase> kPurchases = {
    {"1000000001", "com.sarvendel.gems100", 1700000000123},
    {"1000000002", "com.sarvendel/pass", 1700000100000},
};

TEST(AppStoreReceiptTest, EncodedReceiptVerifiesWithItsKey) {
  const std::string receipt = AppStoreReceipt::encode("com.sarvendel.app", kPurchases, kKey);
  ASSERT_FALSE(receipt.empty());
  const auto contents = AppStoreReceipt::verify(receipt, kKey);
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->bundleId, "com.sarvendel.app");
  EXPECT_EQ(contents->inApp, kPurchases);
}

TEST(AppStoreReceiptTest, DocumentIsTheWrittenFormat) {
  const std::string receipt = AppStoreReceipt::encode("b", {{"t", "p", 5}}, kKey);
  const platform::Value document = platform::json::parse(base64Decode(receipt).value_or(""));
  ASSERT_TRUE(document.isDictionary());
  EXPECT_EQ(document.dictionary()->keys(),
            (std::vector<std::string>{"bundle_id", "in_app", "sig"}));
  EXPECT_EQ(document["in_app"],
            platform::Value(platform::Array{platform::Dictionary{
                {"transaction_id", "t"}, {"product_id", "p"}, {"purchase_date_ms", 5}}}));
  EXPECT_EQ(document["sig"].textOr("").size(), 64u);
}

TEST(AppStoreReceiptTest, RefusesWhatIsNotAGenuineReceipt) {
  const std::string genuine = AppStoreReceipt::encode("com.sarvendel.app", kPurchases, kKey);
  platform::Value document = platform::json::parse(base64Decode(genuine).value_or(""));
  const auto rewritten = [&](const std::function<void(platform::Dictionary&)>& change) {
    platform::Value copy = document;
    change(*copy.dictionary());
    return base64Encode(platform::json::writeCompact(copy).value());
  };
  const struct {
    const char* name;
    std::string receipt;
    std::string key;
  } cases[] = {
      {"other key", genuine, "another-key"},
      {"empty key", genuine, ""},
      {"not base64", "%%%%", kKey},
      {"base64 with a line break", genuine.substr(0, 8) + "\n" + genuine.substr(8), kKey},
      {"not JSON", base64Encode("receipt"), kKey},
      {"bundle changed",
       rewritten([](platform::Dictionary& d) { d.set("bundle_id", "com.other"); }), kKey},
      {"purchase added", rewritten([](platform::Dictionary& d) {
         d.find("in_app")->array()->push_back(platform::Dictionary{
             {"transaction_id", "9"}, {"product_id", "p"}, {"purchase_date_ms", 1}});
       }),
       kKey},
      {"unsigned member added", rewritten([](platform::Dictionary& d) { d.set("extra", "x"); }),
       kKey},
      {"date as text", rewritten([](platform::Dictionary& d) {
         d.find("in_app")->array()->at(0).dictionary()->set("purchase_date_ms", "1");
       }),
       kKey},
      {"no signature", rewritten([](platform::Dictionary& d) { d.erase("sig"); }), kKey},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(AppStoreReceipt::verify(c.receipt, c.key).has_value()) << c.name;
  }
}

TEST(AppStoreReceiptTest, EncodeRefusesAnEmptyKey) {
  EXPECT_EQ(AppStoreReceipt::encode("com.sarvendel.app", kPurchases, ""), "");
}

}  // namespace
