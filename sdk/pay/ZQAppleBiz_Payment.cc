// The App Store side of a purchase: the product request, the payment, the transaction updates
// and the receipt.

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/appstore/AppStoreReceiptFile.h"
#include "platform/base/Base64.h"
#include "platform/base/Format.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"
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

// Longer order ids than this in info_orderID belong to a purchase of this run.
constexpr size_t kShortestOrderIDOfThisRun = 5;

// The game's order id as the failure messages carry it.
Value gameOrderID() { return ZQSDKInfoModel::singleton().app_order_id(); }

// The main bundle's App Store receipt as standard Base64 on one line; none without a file.
std::optional<std::string> receiptText() {
  std::ifstream file(platform::AppStoreReceiptFile::path(), std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return platform::base64Encode(bytes);
}

// Characters, not bytes, of a UTF-8 text.
size_t characterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

bool ZQAppleBiz::startPayWithProductID(const std::string& productID) {
  platform::AppStorePaymentQueue& queue = platform::AppStorePaymentQueue::defaultQueue();
  for (const AppStoreTransaction& transaction : queue.transactions()) {
    if (transaction.transactionState != AppStoreTransactionState::kPurchasing) {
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
    std::lock_guard<std::mutex> lock(requestsMutex_);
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
    ZQOrderModel::saveLastOrder(ZQOrderModel::creatWithReceipt(""));
    platform::AppStorePaymentQueue::defaultQueue().addPayment(
        platform::AppStorePayment::paymentWithProduct(product));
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
        getReceipt(transaction);
        // The record is stored (committed) by the verification before the transaction goes.
        if (std::optional<ZQOrderModel> order =
                ZQOrderModel::fromValue(ZQSDKInfoModel::singleton().lastOrder())) {
          verifyAppleOrder(*order);
        }
        sendMsg({{"step", 2}, {"msg", "内购结束，通知后台进行校验"}}, kProgress);
        queue.finishTransaction(transaction);
        break;
      }
      case AppStoreTransactionState::kFailed:
        if (transaction.error && transaction.error->code == platform::AppStoreError::kPaymentCancelled) {
          sendMsg({{"msg", "用户取消交易"}, {"app_order_id", gameOrderID()}}, kCancelled);
        } else {
          const Value description =
              transaction.error ? Value(transaction.error->description()) : Value();
          sendMsg({{"msg", platform::format("交易失败 code:%@", description)},
                   {"app_order_id", gameOrderID()}},
                  kFailed);
        }
        queue.finishTransaction(transaction);
        break;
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

void ZQAppleBiz::getReceipt(const AppStoreTransaction& transaction) {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  const std::optional<std::string> receipt = receiptText();
  state.setPay_receipt(receipt.value_or(""));
  state.setTranction_id(transaction.transactionIdentifier);
  std::optional<ZQOrderModel> order;
  if (characterCount(state.info_orderID()) >= kShortestOrderIDOfThisRun) {
    order = ZQOrderModel::creatWithReceipt(receipt);
  } else if ((order = ZQOrderModel::getLastOrder())) {
    // A transaction of an earlier run: the snapshot saved when its payment was added, which
    // predates the transaction, so it learns the transaction's id here too.
    order->setReceiptData(receipt);
    order->setTranction_id(transaction.transactionIdentifier);
  }
  state.setLastOrder(order ? Value(order->encodeWithCoder()) : Value());
}
