/*
 * Fetches the game's goods in two steps, the login server's list first and then App Store details
 * for the identifiers it names, and hands the caller one dictionary in the server's shape. The
 * handler and the raw server answer sit in members under one lock, because the App Store answers
 * through delegate calls that carry neither. Once the App Store step is reached, each path ends in
 * conversionSuc or conversionFail, which read those members back.
 */
#include "sdk/pay/ZQSDK_ApplePay_Product.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

Dictionary dictionaryOf(const Value& value) {
  const Dictionary* dictionary = value.dictionary();
  return dictionary ? *dictionary : Dictionary();
}

// A non-empty dictionary counts as having entries here, yet payProductIDs accepts only an array,
// so such a list ends in conversionFail with the server's own answer.
bool hasNoEntries(const Value& list) {
  if (const Array* array = list.array()) return array->empty();
  if (const Dictionary* dictionary = list.dictionary()) return dictionary->empty();
  return ZQSDK_Tool::isEmpty(list);
}

// The App Store identifiers the server's entries name; none when an entry is malformed.
std::optional<std::set<std::string>> payProductIDs(const Value& productList) {
  const Array* entries = productList.array();
  if (entries == nullptr) return std::nullopt;
  // The set drops duplicates, so a product listed twice is asked for once. A numeric identifier
  // 1001 becomes the text "1001".
  std::set<std::string> identifiers;
  for (const Value& entry : *entries) {
    const Value& identifier = entry["pay_product_id"];
    if (const std::string* text = identifier.text()) {
      identifiers.insert(*text);
    } else if (identifier.isNumber()) {
      identifiers.insert(identifier.describe());
    } else {
      return std::nullopt;
    }
  }
  return identifiers;
}

// "USD $0.99"; none for a price locale that names a currency without giving its symbol.
std::optional<std::string> priceText(const platform::AppStoreProduct& product) {
  std::string text;
  const std::string& locale = product.priceLocale.localeIdentifier;
  // For "en_US@currency=USD" the text after the last '=' is "USD", which with symbol "$" and price
  // 0.99 gives "USD $0.99". Plain "en_US" has no '=' and gives "0.99".
  if (const size_t equals = locale.rfind('='); equals != std::string::npos) {
    if (!product.priceLocale.currencySymbol) return std::nullopt;
    text = locale.substr(equals + 1) + " " + *product.priceLocale.currencySymbol;
  }
  return text + platform::format("%.2f", product.price.toDouble());
}

}  // namespace

ZQSDK_ApplePay_Product& ZQSDK_ApplePay_Product::ShareInstance() {
  // The constructor is private, so the lambda, which has this member function's access, makes the
  // instance.
  static platform::NoDestructor<ZQSDK_ApplePay_Product> instance(
      [] { return ZQSDK_ApplePay_Product(); });
  return *instance;
}

void ZQSDK_ApplePay_Product::getProductListWithHandle(const ZQSDK_CompletionHandler& handle) {
  setO_handleBlock(handle);
  RequestData::postURL(
      NSString_ZQExtension::loginURL(ZQRequestAPI::singleton().getProductList()),
      Dictionary{{"pay_type", "apple"}}, [this, handle](int32_t, bool ok, const Value& answer) {
        // Stored before any App Store work starts, because conversionFail falls back to this
        // answer.
        setO_sdk_server_product_list(answer);
        const Value productList = ZQSDK_Tool::getValueFromDicWithDic(
            ZQSDK_Tool::getValueFromDicWithDic(answer, "result"), "product");
        if (!ok || hasNoEntries(productList)) {
          // These answer the request's own handler, whatever came later.
          if (handle) handle(false, dictionaryOf(answer));
          return;
        }
        receiveSDKServerProductList(productList);
      });
}

void ZQSDK_ApplePay_Product::receiveSDKServerProductList(const Value& productList) {
  const std::optional<std::set<std::string>> identifiers = payProductIDs(productList);
  // Malformed entries and an empty list both skip the App Store and hand out the server's list.
  if (!identifiers || identifiers->empty()) {
    conversionFail();
    return;
  }
  std::shared_ptr<platform::AppStoreProductsRequest> request =
      platform::AppStoreProductsRequest::create(*identifiers);
  request->setDelegate(this);  // the instance outlives every request
  request->start();
}

void ZQSDK_ApplePay_Product::productsRequest(platform::AppStoreProductsRequest&,
                                             const platform::AppStoreProductsResponse& response) {
  Array items;
  for (const platform::AppStoreProduct& product : response.products) {
    const std::optional<std::string> price = priceText(product);
    if (!price) {
      conversionFail();  // one unpriceable product spoils the whole list
      return;
    }
    items.push_back(Dictionary{{"app_product_id", product.productIdentifier},
                               {"sku", product.productIdentifier},
                               {"price", *price},
                               {"dec", product.localizedDescription}});
  }
  conversionSuc(items);
}

void ZQSDK_ApplePay_Product::request(platform::AppStoreProductsRequest&,
                                     const platform::AppStoreError&) {
  conversionFail();
}

void ZQSDK_ApplePay_Product::conversionSuc(const Array& items) {
  // The App Store may know none of the identifiers; the server's list is then the answer.
  if (items.empty()) {
    conversionFail();
    return;
  }
  // The getter returns a copy and releases the lock, so the handler may itself call
  // getProductListWithHandle, which takes the same lock.
  if (ZQSDK_CompletionHandler handle = o_handleBlock()) {
    handle(true, Dictionary{{"result", Dictionary{{"product", items}}}});
  }
}

// Reports true because the server did answer; only the App Store's details are lacking. An answer
// that is no dictionary goes out as an empty one.
void ZQSDK_ApplePay_Product::conversionFail() {
  if (ZQSDK_CompletionHandler handle = o_handleBlock()) {
    handle(true, dictionaryOf(o_sdk_server_product_list()));
  }
}

Value ZQSDK_ApplePay_Product::o_sdk_server_product_list() const {
  platform::MutexLock lock(mutex_);
  return serverProductList_;
}

void ZQSDK_ApplePay_Product::setO_sdk_server_product_list(Value list) {
  platform::MutexLock lock(mutex_);
  serverProductList_ = std::move(list);
}

ZQSDK_CompletionHandler ZQSDK_ApplePay_Product::o_handleBlock() const {
  platform::MutexLock lock(mutex_);
  return handleBlock_;
}

void ZQSDK_ApplePay_Product::setO_handleBlock(ZQSDK_CompletionHandler handle) {
  platform::MutexLock lock(mutex_);
  handleBlock_ = std::move(handle);
}
