// The purchase operations of the adapter's table. Purchase outcomes come later, through the
// facade's delegate (receivedMessage).

#include <string>

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"
#include "sdk/core/ZQSDK_Const.h"

void ZQSDKAdapter::f_applePay(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  platform::Dictionary order = parameters.jsonDictionary("json");
  // Only the text "1" asks for a subscription; a number 1 or "true" buys.
  const platform::Value isSubscribe = parameters.value("isSubscribe");
  const bool subscribe = isSubscribe.isText() && *isSubscribe.text() == "1";
  order.set("pay_type", "apple");
  facade()->createOrderWithDic(
      order, subscribe,
      answerAs(subscribe ? ZQSDK_Const::kOrderSubscription : ZQSDK_Const::kOrderPurchase, 0));
}

void ZQSDKAdapter::f_getProductList(const platform::Value&) {
  facade()->getProductList("apple", answerAs(ZQSDK_Const::kProductList, 0));
}
