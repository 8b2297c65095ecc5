// The facade's purchase and advert operations.

#include "sdk/account/ZQAppleBiz.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/pay/ZQSDK_ApplePay_Product.h"

// Splits purchase work between two objects. The product list comes from the product singleton, and
// `object` is ignored there, while orders and payments go through appleBiz(), the component that
// start-up has already made and set observing the payment queue. The advert operations take their
// arguments and do nothing with them.
void ZQPublicSDK::getProductList(const platform::Value& /*object*/,
                                 const ZQSDK_CompletionHandler& handle) {
  ZQSDK_ApplePay_Product::ShareInstance().getProductListWithHandle(handle);
}

void ZQPublicSDK::createOrderWithDic(const platform::Dictionary& dic, bool subscribe,
                                     const ZQSDK_CompletionHandler& handle) {
  appleBiz()->createOrderWithDic(dic, subscribe, handle);
}

platform::Array ZQPublicSDK::getUnFinishOrders() { return appleBiz()->getUnFinishOrders(); }

void ZQPublicSDK::dealUnFinishOrders(const std::string& object, const std::string& action) {
  // The component's method is named without the "Un", but it receives the same two arguments in
  // the same order.
  appleBiz()->dealFinishOrders(object, action);
}

bool ZQPublicSDK::startPayWithProductID(const std::string& productID) {
  return appleBiz()->startPayWithProductID(productID);
}

void ZQPublicSDK::preSetupReward(const platform::Value& /*object*/) {}

void ZQPublicSDK::adver_isReward(const platform::Value& /*object*/,
                                 const platform::Value& /*serverString*/,
                                 const ZQSDK_CompletionHandler& /*handler*/) {}

bool ZQPublicSDK::adver_showRewardWithMsg(const platform::Value& /*msg*/,
                                          const ZQSDK_CompletionHandler& /*handler*/) {
  return true;
}
