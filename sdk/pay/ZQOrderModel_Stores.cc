// The stores kept of order records in the key-value cache, and the reset of the purchase state.

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/pay/ZQOrderModel.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr char kUnverifiedOrdersKey[] = "kOrderVerifyCache_0827_01";
constexpr char kLastOrderKey[] = "CACHE_LastOrder";

// The process's unverified orders, read from the cache on first use.
struct UnverifiedOrders {
  platform::Mutex mutex;
  bool loaded GUARDED_BY(mutex) = false;
  Dictionary orders GUARDED_BY(mutex);  // SDK order id -> record value

  Dictionary& loadedOrders() REQUIRES(mutex) {
    if (!loaded) {
      orders.clear();
      const Value cached = ZQCache::dataForKey(kUnverifiedOrdersKey);
      if (const Dictionary* entries = cached.dictionary()) {
        for (const auto& [orderID, order] : *entries) {
          if (ZQOrderModel::fromValue(order)) orders.set(orderID, order);
        }
      }
      loaded = true;
    }
    return orders;
  }

  // True once committed.
  bool writeBack() REQUIRES(mutex) { return ZQCache::saveData(orders, kUnverifiedOrdersKey); }
};

// The store's key of a record: its SDK order id, or for a record without one (a payment whose
// order is unknown) its transaction id; none when it has neither.
std::optional<std::string> storeKey(const ZQOrderModel& order) {
  if (!ZQSDK_Tool::isEmpty(order.order_id() ? Value(*order.order_id()) : Value())) {
    return order.order_id();
  }
  if (order.tranction_id() && !order.tranction_id()->empty()) return order.tranction_id();
  return std::nullopt;
}

UnverifiedOrders& unverifiedOrders() {
  static platform::NoDestructor<UnverifiedOrders> instance;
  return *instance;
}

}  // namespace

Dictionary ZQOrderModel::getUnVerifyOrders() {
  UnverifiedOrders& store = unverifiedOrders();
  platform::MutexLock lock(store.mutex);
  return store.loadedOrders();
}

bool ZQOrderModel::addUnFinishOrders(const ZQOrderModel& order) {
  const std::optional<std::string> key = storeKey(order);
  if (!key) return false;
  UnverifiedOrders& store = unverifiedOrders();
  platform::MutexLock lock(store.mutex);
  Dictionary& orders = store.loadedOrders();
  const Value before = orders[*key];
  orders.set(*key, order.encodeWithCoder());
  if (store.writeBack()) return true;
  // What the process holds stays what a restart would find.
  orders.set(*key, before);
  return false;
}

std::optional<std::string> ZQOrderModel::unFinishOrderKey() const { return storeKey(*this); }

std::optional<ZQOrderModel> ZQOrderModel::unFinishOrderForTransaction(
    const std::string& transactionID) {
  UnverifiedOrders& store = unverifiedOrders();
  platform::MutexLock lock(store.mutex);
  for (const auto& [key, value] : store.loadedOrders()) {
    std::optional<ZQOrderModel> order = fromValue(value);
    if (order && order->tranction_id() == transactionID) return order;
  }
  return std::nullopt;
}

void ZQOrderModel::addUnFinishOrders(const Value& order) {
  if (order.isDictionary()) {
    addUnFinishOrders(creatWithDic(order));
  } else if (std::optional<ZQOrderModel> record = fromValue(order)) {
    addUnFinishOrders(*record);
  }
}

void ZQOrderModel::removeUnFinishOrders(const std::optional<std::string>& orderID) {
  if (!orderID) return;
  UnverifiedOrders& store = unverifiedOrders();
  platform::MutexLock lock(store.mutex);
  store.loadedOrders().erase(*orderID);
  store.writeBack();
}

void ZQOrderModel::saveLastOrder(const ZQOrderModel& order) {
  ZQCache::saveData(order.encodeWithCoder(), kLastOrderKey);
}

std::optional<ZQOrderModel> ZQOrderModel::getLastOrder() {
  return fromValue(ZQCache::dataForKey(kLastOrderKey));
}

void ZQOrderModel::cleanFinishOrder() {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  state.setPaymentPrice(platform::Decimal(0));
  state.setPay_receipt("");
  state.setInfo_orderID("");
  state.setApp_order_id("");
  state.setTranction_id("");
  state.setProductIdentifier("");
  state.setLastOrder(Value());
}

void ZQOrderModel::resetForTesting() {
  UnverifiedOrders& store = unverifiedOrders();
  platform::MutexLock lock(store.mutex);
  store.loaded = false;
  store.orders.clear();
}
