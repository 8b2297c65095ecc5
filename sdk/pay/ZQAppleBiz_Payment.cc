// The App Store side of a purchase: the product request, the payment, the transaction updates
// and the receipt.

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/appstore/AppStoreReceiptFile.h"
#include "platform/base/Base64.h"
#include "platform/base/Format.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/pay/ZQOrderModel.h"

namespace {

using platform::AppStoreTransaction;
using platform::AppStoreTransactionState;
using platform::Dictionary;
using platform::Value;

constexpr int64_t kCancelled = 3102;
constexpr int64_t kFailed = 3103;
constexpr int64_t kRestored = 3104;
constexpr int64_t kProgress = 3105;
constexpr int64_t kPaymentsDisabled = 3106;
constexpr int64_t kNoProduct = 3107;

// The game's order id as the failure messages carry it.
Value gameOrderID() { return ZQSDKInfoModel::singleton().app_order_id(); }

// The record is the purchase in progress's (the creation placeholder never names a record).
bool isCurrentPurchase(const ZQOrderModel& order) {
  const std::string current = ZQSDKInfoModel::singleton().info_orderID();
  return !current.empty() && order.order_id() == current;
}

// The order snapshot may stand for a transaction that the payment ledger does not know (one
// paid before the ledger existed): it names an order that no noted payment claims, of the
// transaction's product, and no other transaction.
bool snapshotFits(const ZQOrderModel& snapshot, const AppStoreTransaction& transaction) {
  const std::optional<std::string>& orderID = snapshot.order_id();
  if (!orderID || orderID->empty() || ZQOrderModel::isPaymentOrder(*orderID)) return false;
  const std::optional<std::string>& noted = snapshot.tranction_id();
  if (noted && !noted->empty() && *noted != transaction.transactionIdentifier) return false;
  return snapshot.productIdentifier() == transaction.payment.productIdentifier;
}

// The order a purchased transaction was paid for: the payment ledger's record, else the stored
// record of the transaction (delivered again), else a fitting snapshot. Without any of them a
// record without an order id: it goes to the pay server with its receipt and transaction id.
ZQOrderModel orderOfTransaction(const AppStoreTransaction& transaction) {
  const std::string& id = transaction.transactionIdentifier;
  if (std::optional<ZQOrderModel> paid =
          ZQOrderModel::paymentOrderForTransaction(id, transaction.payment.productIdentifier)) {
    return *paid;
  }
  if (std::optional<ZQOrderModel> stored = ZQOrderModel::unFinishOrderForTransaction(id)) {
    return *stored;
  }
  if (std::optional<ZQOrderModel> snapshot = ZQOrderModel::getLastOrder();
      snapshot && snapshotFits(*snapshot, transaction)) {
    return *snapshot;
  }
  ZQOrderModel unknown;
  unknown.setTimeStamp(ZQHelper::getTimeStampStr());
  unknown.setUserID(ZQSDKInfoModel::singleton().userID());
  unknown.setProductIdentifier(transaction.payment.productIdentifier);
  return unknown;
}

// The transaction's payment in the ledger, removed from it now that the transaction ended
// without a purchase.
std::optional<ZQOrderModel> takePaymentOrder(const AppStoreTransaction& transaction) {
  std::optional<ZQOrderModel> paid = ZQOrderModel::paymentOrderForTransaction(
      transaction.transactionIdentifier, transaction.payment.productIdentifier);
  if (paid) ZQOrderModel::removePaymentOrder(paid->order_id());
  return paid;
}

// The main bundle's App Store receipt as standard Base64 on one line; none without a file.
std::optional<std::string> receiptText() {
  std::ifstream file(platform::AppStoreReceiptFile::path(), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return platform::base64Encode(bytes);
}

}  // namespace

bool ZQAppleBiz::startPayWithProductID(const std::string& productID) {
  platform::AppStorePaymentQueue& queue = platform::AppStorePaymentQueue::defaultQueue();
  // A purchased transaction is left to its own update, which finishes it once its record is
  // committed.
  for (const AppStoreTransaction& transaction : queue.transactions()) {
    if (transaction.transactionState != AppStoreTransactionState::kPurchasing &&
        transaction.transactionState != AppStoreTransactionState::kPurchased) {
      queue.finishTransaction(transaction);
    }
  }
  if (productID.empty()) {
    sendMsg({{"msg", "productID错误，无法发起支付"}}, kNoProduct);
    return false;
  }
  if (!platform::AppStorePaymentQueue::canMakePayments()) {
    ZQ_LOG("用户关闭了内购功能");
    sendMsg({{"msg", "用户关闭了内购功能"}}, kPaymentsDisabled);
    return false;
  }
  std::shared_ptr<platform::AppStoreProductsRequest> request =
      platform::AppStoreProductsRequest::create({productID});
  request->setDelegate(this);
  {
    platform::MutexLock lock(requestsMutex_);
    std::erase_if(requests_, [](const auto& weak) { return weak.expired(); });
    requests_.push_back(request);
  }
  request->start();
  const std::string msg = platform::format("正在发起支付 ID：%@", productID);
  ZQ_LOG(msg);
  sendMsg({{"step", 0}, {"msg", msg}}, kProgress);
  return true;
}

void ZQAppleBiz::productsRequest(platform::AppStoreProductsRequest&,
                                 const platform::AppStoreProductsResponse& response) {
  if (response.products.empty()) {
    sendMsg({{"msg", "无法获取商品信息，请重试"}}, kNoProduct);
    return;
  }
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  if (state.info_orderID().empty()) {
    ZQ_LOG("orderID 为空，不发起请求");
    return;
  }
  try {
    const platform::AppStoreProduct& product = response.products.front();
    // "en_US@currency=USD": the currency code is what follows the last "=".
    const std::string& locale = product.priceLocale.localeIdentifier;
    if (const size_t equals = locale.rfind('='); equals != std::string::npos) {
      state.setPaymentCode(locale.substr(equals + 1));
    }
    state.setPaymentPrice(product.price);
    state.setProductIdentifier(product.productIdentifier);
    ZQOrderModel order = ZQOrderModel::creatWithReceipt("");
    order.setTranction_id(std::nullopt);
    ZQOrderModel::saveLastOrder(order);
    // Committed before the payment exists, so that its transaction finds this order whatever
    // launch it completes in and whatever purchase is under way then.
    if (!ZQOrderModel::addPaymentOrder(order)) {
      throw std::runtime_error("the payment ledger was not written");
    }
    platform::AppStorePaymentQueue& queue = platform::AppStorePaymentQueue::defaultQueue();
    std::set<std::string> known;
    for (const AppStoreTransaction& transaction : queue.transactions()) {
      known.insert(transaction.transactionIdentifier);
    }
    queue.addPayment(platform::AppStorePayment::paymentWithProduct(product));
    for (const AppStoreTransaction& transaction : queue.transactions()) {
      if (!known.contains(transaction.transactionIdentifier)) {
        // Unnoted, the transaction still finds the record by its product.
        ZQOrderModel::notePaymentTransaction(*order.order_id(), transaction.transactionIdentifier);
        break;
      }
    }
    ZQ_LOG("查询到商品ID，向苹果发起请求");
  } catch (const std::exception& error) {
    ZQ_LOG(platform::format("发起支付异常%@", error.what()));
  }
}

void ZQAppleBiz::request(platform::AppStoreProductsRequest&, const platform::AppStoreError&) {
  sendMsg({{"msg", "无法查询到对应商品"}, {"app_order_id", gameOrderID()}}, kNoProduct);
}

void ZQAppleBiz::paymentQueue(platform::AppStorePaymentQueue& queue,
                              const std::vector<AppStoreTransaction>& transactions) {
  for (const AppStoreTransaction& transaction : transactions) {
    switch (transaction.transactionState) {
      case AppStoreTransactionState::kPurchasing:
        sendMsg({{"step", 1}, {"msg", "正在发起内购"}}, kProgress);
        break;
      case AppStoreTransactionState::kPurchased: {
        const ZQOrderModel order = getReceipt(transaction);
        // Finished only once its record is committed: otherwise the next launch delivers it
        // again and the payment is not lost.
        if (order.unFinishOrderKey() && !ZQOrderModel::addUnFinishOrders(order)) {
          ZQ_LOG(platform::format("addUnFinishOrders-->%@ not committed; its transaction stays "
                                  "unfinished",
                                  order.description()));
          if (isCurrentPurchase(order)) ZQOrderModel::cleanFinishOrder();
          break;
        }
        ZQOrderModel::removePaymentOrder(order.order_id());
        verifyAppleOrder(order);
        sendMsg({{"step", 2}, {"msg", "内购结束，通知后台进行校验"}}, kProgress);
        queue.finishTransaction(transaction);
        break;
      }
      case AppStoreTransactionState::kFailed: {
        Dictionary payload;
        int64_t type = kFailed;
        if (transaction.error && transaction.error->code == platform::AppStoreError::kPaymentCancelled) {
          payload.set("msg", "用户取消交易");
          type = kCancelled;
        } else {
          const Value description =
              transaction.error ? Value(transaction.error->description()) : Value();
          payload.set("msg", platform::format("交易失败 code:%@", description));
        }
        const std::optional<ZQOrderModel> paid = takePaymentOrder(transaction);
        if (paid && !isCurrentPurchase(*paid)) {
          // Another order's payment: the purchase under way, if any, goes on.
          const std::optional<std::string>& appOrderID = paid->app_order_id();
          payload.set("app_order_id",
                      ZQSDK_Tool::isEntiyWithKey(appOrderID ? Value(*appOrderID) : Value()));
          ZQPublicSDK::singleton().sendMsg(payload, type);
        } else {
          payload.set("app_order_id", gameOrderID());
          sendMsg(payload, type);
        }
        queue.finishTransaction(transaction);
        break;
      }
      case AppStoreTransactionState::kRestored:
        queue.finishTransaction(transaction);
        sendMsg({{"msg", "已购买过该商品"}}, kRestored);
        break;
      case AppStoreTransactionState::kDeferred:
        sendMsg({{"msg", "处于支付等待状态"}}, kProgress);
        break;
    }
  }
}

ZQOrderModel ZQAppleBiz::getReceipt(const AppStoreTransaction& transaction) {
  const std::optional<std::string> receipt = receiptText();
  ZQOrderModel order = orderOfTransaction(transaction);
  order.setReceiptData(receipt);
  order.setTranction_id(transaction.transactionIdentifier);
  if (isCurrentPurchase(order)) {
    ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
    state.setPay_receipt(receipt.value_or(""));
    state.setTranction_id(transaction.transactionIdentifier);
    state.setLastOrder(order.encodeWithCoder());
  }
  return order;
}
