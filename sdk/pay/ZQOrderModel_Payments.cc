// The payments handed to the App Store whose transactions have not come back: the record that
// ties a transaction to the order it was paid for, across launches.

#include "platform/base/Mutex.h"
#include "sdk/core/ZQCache.h"
#include "sdk/pay/ZQOrderModel.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr char kPaymentOrdersKey[] = "kOrderPaymentCache";

// One change of the ledger at a time, each read from and written back to the cache.
platform::Mutex& ledgerMutex() {
  static platform::Mutex* const mutex = new platform::Mutex;
  return *mutex;
}

Dictionary readLedger() REQUIRES(ledgerMutex()) {
  const Value cached = ZQCache::dataForKey(kPaymentOrdersKey);
  const Dictionary* entries = cached.dictionary();
  return entries ? *entries : Dictionary();
}

}  // namespace

bool ZQOrderModel::addPaymentOrder(const ZQOrderModel& order) {
  if (!order.orderID_ || order.orderID_->empty()) return false;
  platform::MutexLock lock(ledgerMutex());
  Dictionary ledger = readLedger();
  ledger.set(*order.orderID_, order.encodeWithCoder());
  return ZQCache::saveData(ledger, kPaymentOrdersKey);
}

bool ZQOrderModel::notePaymentTransaction(const std::string& orderID,
                                          const std::string& transactionID) {
  platform::MutexLock lock(ledgerMutex());
  Dictionary ledger = readLedger();
  std::optional<ZQOrderModel> order = fromValue(ledger[orderID]);
  // Gone already: its transaction came back before this note.
  if (!order) return false;
  order->setTranction_id(transactionID);
  ledger.set(orderID, order->encodeWithCoder());
  return ZQCache::saveData(ledger, kPaymentOrdersKey);
}

std::optional<ZQOrderModel> ZQOrderModel::paymentOrderForTransaction(
    const std::string& transactionID, const std::string& productIdentifier) {
  platform::MutexLock lock(ledgerMutex());
  std::optional<ZQOrderModel> unclaimed;
  for (const auto& [orderID, value] : readLedger()) {
    std::optional<ZQOrderModel> order = fromValue(value);
    if (!order) continue;
    if (order->tranction_id() == transactionID) return order;
    // Written before its payment was added, and the launch ended before the transaction's id
    // was noted: the newest such record of the same product is this one (an older one may be
    // of a launch that ended before its payment was added).
    if (!order->tranction_id() && order->productIdentifier() == productIdentifier) {
      unclaimed = order;
    }
  }
  return unclaimed;
}

bool ZQOrderModel::isPaymentOrder(const std::string& orderID) {
  platform::MutexLock lock(ledgerMutex());
  return readLedger().contains(orderID);
}

void ZQOrderModel::removePaymentOrder(const std::optional<std::string>& orderID) {
  if (!orderID) return;
  platform::MutexLock lock(ledgerMutex());
  Dictionary ledger = readLedger();
  if (ledger.erase(*orderID)) ZQCache::saveData(ledger, kPaymentOrdersKey);
}
