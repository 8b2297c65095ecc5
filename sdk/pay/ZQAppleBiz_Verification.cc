// Receipt verification on the pay server, and the stored orders that still wait for it.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/base/Format.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/pay/ZQOrderModel.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr int64_t kVerified = 3101;
constexpr int64_t kVerificationFailed = 3103;
constexpr int64_t kProgress = 3105;

// A stored order is dropped at this failed verification.
constexpr int32_t kMostFailedVerifications = 6;
// Stored orders with shorter receipts are not worth verifying again.
constexpr size_t kLongestUselessReceipt = 10;

Value textOrEmpty(const std::optional<std::string>& text) {
  return ZQSDK_Tool::isEntiyWithKey(text ? Value(*text) : Value());
}

// The "result" of message 3101.
Dictionary purchaseSummary(const ZQOrderModel& order) {
  const std::optional<platform::Decimal>& price = order.paymentPrice();
  return {{"order_id", textOrEmpty(order.tranction_id())},
          {"payment", ZQSDK_Tool::isEntiyWithKey(price ? Value(price->toString()) : Value())},
          {"payment_code", textOrEmpty(order.payment_code())},
          {"app_order_id", textOrEmpty(order.app_order_id())},
          {"sdk_order_id", textOrEmpty(order.order_id())},
          {"userID", textOrEmpty(order.userID())}};
}

// Whether a failed answer is the pay server's verdict on the order. The HTTP client's own
// failure dictionaries (no connection, no body) are not: the order was not judged.
bool isPayServerVerdict(const Value& answer) {
  const Dictionary* fields = answer.dictionary();
  // An answer that is no dictionary says nothing about the order.
  if (fields == nullptr) return false;
  if (fields->size() != 2 || (*fields)["code"] != Value("-1")) return true;
  const Value& msg = (*fields)["msg"];
  return msg != Value("网络异常") && msg != Value("服务端异常");
}

// Counts a failed verification of the record stored under `key`, as it is stored now (a later
// request may have given it a newer receipt). A record without an order id stays until the
// pay server credits it.
void countFailure(const std::string& key) {
  std::optional<ZQOrderModel> order =
      ZQOrderModel::fromValue(ZQOrderModel::getUnVerifyOrders()[key]);
  if (!order) return;
  order->setFailTimes(order->failTimes() + 1);
  if (order->failTimes() < kMostFailedVerifications || !order->order_id()) {
    ZQOrderModel::addUnFinishOrders(*order);
  } else {
    ZQOrderModel::removeUnFinishOrders(key);
  }
}

// The answer is the purchase in progress's.
bool endsPurchase(const ZQOrderModel& order) {
  const std::string current = ZQSDKInfoModel::singleton().info_orderID();
  return !current.empty() && order.order_id() == current;
}

// The snapshot is the answered order's, or there is none yet.
bool endsSnapshot(const ZQOrderModel& order) {
  const std::optional<ZQOrderModel> snapshot = ZQOrderModel::getLastOrder();
  return !snapshot || (order.order_id() && snapshot->order_id() == order.order_id());
}

int32_t timeStampOf(const Dictionary& order) {
  return static_cast<int32_t>(std::clamp<int64_t>(order["timeStamp"].integerValue(),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ZQAppleBiz::verifyAppleOrder(const ZQOrderModel& order) {
  ZQOrderModel::addUnFinishOrders(order);
  const Dictionary body = order.getDic();
  if (body.empty()) return false;
  const std::optional<std::string> key = order.unFinishOrderKey();
  if (key && !verifying_.insert(*key).second) {
    ZQ_LOG(platform::format("%@ is being verified; its answer stands for this request",
                            order.description()));
    return true;
  }
  RequestData::postURL(
      NSString_ZQExtension::payURL(ZQRequestAPI::singleton().payVerify()), body,
      [weak = std::weak_ptr<ZQAppleBiz*>(self_), order, key](int32_t, bool ok,
                                                              const Value& answer) {
        std::shared_ptr<ZQAppleBiz*> self = weak.lock();
        if (self && key) (*self)->verifying_.erase(*key);
        ZQ_LOG(platform::format("订单有效性校验结束 %@", answer));
        const Dictionary* received = answer.dictionary();
        Dictionary payload = received ? *received : Dictionary();
        int64_t type = kVerified;
        if (ok) {
          payload.set("result", purchaseSummary(order));
          ZQOrderModel::removeUnFinishOrders(key);
        } else {
          // Without a verdict the order stays stored as it was, however often that happens.
          if (key && isPayServerVerdict(answer)) countFailure(*key);
          type = kVerificationFailed;
        }
        ZQ_LOG(platform::format("ZQAppleBiz 发送数据给Unity:%@", payload));
        if (endsPurchase(order)) ZQOrderModel::cleanFinishOrder();
        if (endsSnapshot(order)) ZQOrderModel::saveLastOrder(ZQOrderModel());
        if (self) ZQPublicSDK::singleton().sendMsg(payload, type);
      });
  return true;
}

platform::Array ZQAppleBiz::getUnFinishOrders() {
  std::vector<Dictionary> orders;
  for (const auto& [orderID, stored] : ZQOrderModel::getUnVerifyOrders()) {
    if (std::optional<ZQOrderModel> order = ZQOrderModel::fromValue(stored)) {
      Dictionary dic = order->getDic();
      dic.erase("receiptData");
      orders.push_back(std::move(dic));
    }
  }
  std::stable_sort(orders.begin(), orders.end(), [](const Dictionary& a, const Dictionary& b) {
    return timeStampOf(a) > timeStampOf(b);
  });
  return platform::Array(orders.begin(), orders.end());
}

void ZQAppleBiz::dealFinishOrders(const std::string& orderID, const std::string& action) {
  if (action == "DELETE") {
    ZQOrderModel::removeUnFinishOrders(orderID);
    return;
  }
  const Dictionary stored = ZQOrderModel::getUnVerifyOrders();
  if (!orderID.empty()) {
    sendMsg({{"step", 2}, {"msg", platform::format("正在对订单：%@，进行二次校验", orderID)}},
            kProgress);
    if (std::optional<ZQOrderModel> order = ZQOrderModel::fromValue(stored[orderID])) {
      verifyAppleOrder(*order);
    }
    return;
  }
  if (stored.empty()) {
    ZQ_LOG("不存在未校验订单");
    return;
  }
  sendMsg({{"step", 2}, {"msg", "正在对所有已支付未校验订单进行二次校验"}}, kProgress);
  for (const auto& [id, value] : stored) {
    std::optional<ZQOrderModel> order = ZQOrderModel::fromValue(value);
    if (order && order->receiptData().value_or("").size() > kLongestUselessReceipt) {
      verifyAppleOrder(*order);
    }
  }
}
