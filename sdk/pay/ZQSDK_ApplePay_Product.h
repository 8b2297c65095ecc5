#pragma once
// The goods the game may sell, with the App Store's prices for the player's storefront.
//
// Contract:
// - getProductListWithHandle() asks the login server for its product list ({"pay_type":
//   "apple"}), then the App Store for the products it names ("pay_product_id" of each entry).
//   The handler gets (YES, {"result": {"product": items}}) with one item {"app_product_id",
//   "sku", "price", "dec"} per product the App Store knows, in the App Store's order; price text
//   "<currency code> <currency symbol><amount with two decimals>" ("USD $0.99"), the amount alone
//   when the price locale names no currency. Without a usable App Store answer (no product, a
//   failed request, a malformed server entry, a currency without symbol) it gets (YES, the
//   server's list as received). A failed server request or a list without products gives
//   (NO, the server's answer) and no App Store request.
// - Each request replaces the handler and, when its answer arrives, the stored server list; an
//   App Store answer goes to the handler of the latest request.
// Thread-safety: callable from any thread. The server answer runs on the main thread, the App
// Store answer on the App Store's queue; the handler and the server list are guarded by a lock
// that is not held while the handler runs, so the handler is called on either thread.

#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"

class ZQSDK_ApplePay_Product : public platform::AppStoreProductsRequestDelegate {
 public:
  // Lives for the process.
  static ZQSDK_ApplePay_Product& ShareInstance();
  ZQSDK_ApplePay_Product(const ZQSDK_ApplePay_Product&) = delete;
  ZQSDK_ApplePay_Product& operator=(const ZQSDK_ApplePay_Product&) = delete;

  void getProductListWithHandle(const ZQSDK_CompletionHandler& handle);
  // The server list's "product" entries: asks the App Store for their "pay_product_id"s.
  void receiveSDKServerProductList(const platform::Value& productList);
  void productsRequest(platform::AppStoreProductsRequest& request,
                       const platform::AppStoreProductsResponse& response) override;
  void request(platform::AppStoreProductsRequest& request,
               const platform::AppStoreError& error) override;
  void conversionSuc(const platform::Array& items);
  void conversionFail();

  platform::Value o_sdk_server_product_list() const;
  void setO_sdk_server_product_list(platform::Value list);
  ZQSDK_CompletionHandler o_handleBlock() const;
  void setO_handleBlock(ZQSDK_CompletionHandler handle);

 private:
  ZQSDK_ApplePay_Product() = default;

  mutable platform::Mutex mutex_;
  platform::Value serverProductList_ GUARDED_BY(mutex_);
  ZQSDK_CompletionHandler handleBlock_ GUARDED_BY(mutex_);
};
