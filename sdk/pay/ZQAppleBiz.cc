// The purchase component's life, order creation on the pay server and its message dispatch.

#include "sdk/account/ZQAppleBiz.h"

#include "platform/base/Format.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/pay/ZQOrderModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr int64_t kPurchaseProgress = 3105;
constexpr int64_t kStepOrderCreation = 10202;
constexpr int64_t kStepOrderCreated = 10203;

// What info_orderID holds while the pay server creates the order.
constexpr char kCreatingOrder[] = "order获取中";

constexpr const char* kRequiredKeys[] = {"server_id",  "role_id",   "extension", "pay_type",
                                         "sdk_pay_id", "product_id"};

// A required value must be there, not null, and a text or a number (an empty text passes).
bool isUsable(const Value& value) { return value.isText() || value.isNumber(); }

// The first required key the order lacks; "" when it has them all.
std::string missingKey(const Dictionary& dic, bool subscribe) {
  for (const char* key : kRequiredKeys) {
    if (!isUsable(dic[key])) return key;
  }
  if (!subscribe && !isUsable(dic["app_order_id"])) return "app_order_id";
  return "";
}

// A text as it is, a number as its decimal text, anything else "".
std::string textOf(const Value& value) {
  if (const std::string* text = value.text()) return *text;
  return value.isNumber() ? value.describe() : std::string();
}

void refuse(const ZQSDK_CompletionHandler& handle, const char* code, const std::string& msg) {
  ZQ_LOG(msg);
  if (handle) handle(false, Dictionary{{"code", code}, {"msg", msg}});
}

}  // namespace

ZQAppleBiz::ZQAppleBiz() : self_(std::make_shared<ZQAppleBiz*>(this)) {
  platform::AppStorePaymentQueue::defaultQueue().addTransactionObserver(this);
}

ZQAppleBiz::~ZQAppleBiz() {
  platform::AppStorePaymentQueue::defaultQueue().removeTransactionObserver(this);
  std::vector<std::weak_ptr<platform::AppStoreProductsRequest>> requests;
  {
    platform::MutexLock lock(requestsMutex_);
    requests.swap(requests_);
  }
  // Outside the lock: cancel() waits for an answer under way, which takes the lock.
  for (const auto& weak : requests) {
    if (std::shared_ptr<platform::AppStoreProductsRequest> request = weak.lock()) request->cancel();
  }
}

void ZQAppleBiz::createOrderWithDic(const Dictionary& dic, bool subscribe,
                                    const ZQSDK_CompletionHandler& handle) {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  if (!state.info_orderID().empty()) {
    refuse(handle, "3", "还有订单正在处理中，请勿重复操作");
    return;
  }
  state.setInfo_orderID(kCreatingOrder);
  if (const std::string key = missingKey(dic, subscribe); !key.empty()) {
    refuse(handle, "1", platform::format("订单创建失败 %@的值不能为空", key));
    state.setInfo_orderID("");
    return;
  }
  if (!dic.contains("callback_id") && !dic.contains("callback_url")) {
    refuse(handle, "2", "订单创建失败 ‘callback_id’和’callback_url‘至少得传一个");
    state.setInfo_orderID("");
    return;
  }
  state.setApp_order_id(textOf(dic["app_order_id"]));

  const ZQRequestAPI& api = ZQRequestAPI::singleton();
  const std::string url =
      NSString_ZQExtension::payURL(subscribe ? api.createSubOrder() : api.createOrder());
  ZQAnalyticsBiz::SDKAnalyticsReport(kStepOrderCreation, dic);
  ZQ_LOG(platform::format("createOrder before:%@ url:%@", dic, url));
  RequestData::postURL(
      url, dic,
      [weak = std::weak_ptr<ZQAppleBiz*>(self_), handle](int32_t, bool ok, const Value& answer) {
        ZQ_LOG(platform::format("createOrder after:%@", answer));
        ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
        state.setInfo_orderID("");
        if (!handle) return;
        const Value flattened = RequestData::resultOutput(answer);
        const Dictionary* received = answer.dictionary();
        handle(ok, received ? *received : Dictionary());
        ZQAnalyticsBiz::SDKAnalyticsReport(kStepOrderCreated, flattened);
        if (!ok) return;
        // A component that went away starts no payment and leaves the state idle.
        std::shared_ptr<ZQAppleBiz*> self = weak.lock();
        if (!self) return;
        state.setInfo_orderID(textOf(flattened["order_id"]));
        (*self)->startPayWithProductID(textOf(flattened["sku_id"]));
      });
}

void ZQAppleBiz::sendMsg(const Dictionary& m, int64_t type) {
  if (type != kPurchaseProgress) ZQOrderModel::cleanFinishOrder();
  ZQPublicSDK::singleton().sendMsg(m, type);
}
