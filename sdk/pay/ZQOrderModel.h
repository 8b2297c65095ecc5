#pragma once
// The record of one paid App Store purchase on its way to the pay server, and the two things the
// purchase flow keeps of such records in the key-value cache "ZQCache":
// - the unverified-order store "kOrderVerifyCache_0827_01" (SDK order id -> record), read from the
//   cache once per process on first use and written back whole at every change;
// - the order snapshot "CACHE_LastOrder", the record of the payment last handed to the App Store,
//   read from the cache at each use;
// - the payment ledger "kOrderPaymentCache" (SDK order id -> record without receipt): every
//   payment handed to the App Store whose transaction has not yet come back, with the
//   transaction's id once it is known, read from and written to the cache at each use. It ties
//   a transaction to the order it was paid for, whichever launch it completes in.
//
// Contract:
// - A record's texts and price may be none. Keyed coding (encodeWithCoder/initWithCoder) is a
//   platform::Record of class "ZQOrderModel" with the keys "userID", "timeStamp", "order_id",
//   "receiptData", "payment" (decimal), "payment_code", "failTimes" (integer), "tranction_id",
//   "productIdentifier", "app_order_id"; a field that is none is left out, a missing key decodes
//   as none (failTimes as 0). A field of the wrong kind stops the decoding with the log line
//   "订单信息解档失败-->%@"; the fields read before it stay.
// - getDic() is the verification request's body: the fields that are not none under their coding
//   keys, "payment" as the price times 1000000 in exact decimal arithmetic, no "failTimes".
// - The unverified-order store keys a record by its SDK order id; a record without one (a paid
//   transaction whose order is unknown) by its transaction id; a record with neither is never
//   stored. The store writes are committed cache writes: once addUnFinishOrders() returns true,
//   a restart sees the record; when the write fails the store is left as it was.
// Thread-safety: a record is a plain value. The class operations may be called from any thread;
// the store is guarded by one lock that is held across each change and its write-back.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Decimal.h"
#include "platform/base/Value.h"

class ZQOrderModel {
 public:
  static constexpr char kClassName[] = "ZQOrderModel";

  // A new record: every field none, no failed verification.
  ZQOrderModel() = default;

  // A new record from the purchase state of ZQSDKInfoModel, time-stamped now.
  static ZQOrderModel creatWithReceipt(const std::optional<std::string>& receipt);
  // A new record from a dictionary in the form of getDic() (price, currency and failure count
  // are not taken); an empty record for anything but a dictionary.
  static ZQOrderModel creatWithDic(const platform::Value& dic);
  // The record a value holds when it is a keyed-coding record of this class.
  static std::optional<ZQOrderModel> fromValue(const platform::Value& value);

  platform::Dictionary getDic() const;
  // Equal SDK order ids; a record without one equals no record.
  bool isEqual(const ZQOrderModel& other) const;
  std::string description() const;

  static ZQOrderModel initWithCoder(const platform::Record& coder);
  platform::Record encodeWithCoder() const;

  // The unverified-order store: a copy of its entries (SDK order id -> record as a Value).
  static platform::Dictionary getUnVerifyOrders();
  // Stores the record under its store key, replacing one stored there; true once committed.
  static bool addUnFinishOrders(const ZQOrderModel& order);
  // The key the unverified-order store keeps this record under; none when it is never stored.
  std::optional<std::string> unFinishOrderKey() const;
  // The stored record of a transaction, if one is stored.
  static std::optional<ZQOrderModel> unFinishOrderForTransaction(const std::string& transactionID);
  // A record value, or a dictionary turned into a record by creatWithDic(); others are ignored.
  static void addUnFinishOrders(const platform::Value& order);
  // Removes the record under a store key. None changes nothing.
  static void removeUnFinishOrders(const std::optional<std::string>& orderID);
  // The payment ledger. Adding needs an SDK order id; true once committed.
  static bool addPaymentOrder(const ZQOrderModel& order);
  // Notes the transaction of a ledger record; false when the record is gone or the write failed.
  static bool notePaymentTransaction(const std::string& orderID, const std::string& transactionID);
  // The ledger's record of a transaction: the one noted with its id, else the newest record of
  // the same product whose transaction was never noted.
  static std::optional<ZQOrderModel> paymentOrderForTransaction(
      const std::string& transactionID, const std::string& productIdentifier);
  static bool isPaymentOrder(const std::string& orderID);
  static void removePaymentOrder(const std::optional<std::string>& orderID);
  static void saveLastOrder(const ZQOrderModel& order);
  static std::optional<ZQOrderModel> getLastOrder();
  // Resets the purchase state of ZQSDKInfoModel (not its currency code).
  static void cleanFinishOrder();
  // Forgets the store read from the cache, as a new process would.
  static void resetForTesting();

  int32_t failTimes() const { return failTimes_; }
  void setFailTimes(int32_t failTimes) { failTimes_ = failTimes; }
  const std::optional<std::string>& order_id() const { return orderID_; }
  void setOrder_id(std::optional<std::string> orderID) { orderID_ = std::move(orderID); }
  const std::optional<std::string>& receiptData() const { return receiptData_; }
  void setReceiptData(std::optional<std::string> receipt) { receiptData_ = std::move(receipt); }
  const std::optional<std::string>& timeStamp() const { return timeStamp_; }
  void setTimeStamp(std::optional<std::string> timeStamp) { timeStamp_ = std::move(timeStamp); }
  const std::optional<std::string>& userID() const { return userID_; }
  void setUserID(std::optional<std::string> userID) { userID_ = std::move(userID); }
  const std::optional<std::string>& payment_code() const { return paymentCode_; }
  void setPayment_code(std::optional<std::string> code) { paymentCode_ = std::move(code); }
  const std::optional<std::string>& tranction_id() const { return tranctionID_; }
  void setTranction_id(std::optional<std::string> id) { tranctionID_ = std::move(id); }
  const std::optional<platform::Decimal>& paymentPrice() const { return paymentPrice_; }
  void setPaymentPrice(std::optional<platform::Decimal> price) { paymentPrice_ = price; }
  const std::optional<std::string>& productIdentifier() const { return productIdentifier_; }
  void setProductIdentifier(std::optional<std::string> id) { productIdentifier_ = std::move(id); }
  const std::optional<std::string>& app_order_id() const { return appOrderID_; }
  void setApp_order_id(std::optional<std::string> id) { appOrderID_ = std::move(id); }
  // Not coded; nothing in the SDK sets it.
  bool isAutoSubscribe() const { return isAutoSubscribe_; }
  void setIsAutoSubscribe(bool on) { isAutoSubscribe_ = on; }

  bool operator==(const ZQOrderModel&) const = default;

 private:
  int32_t failTimes_ = 0;
  std::optional<std::string> orderID_;
  std::optional<std::string> receiptData_;
  std::optional<std::string> timeStamp_;
  std::optional<std::string> userID_;
  std::optional<std::string> paymentCode_;
  std::optional<std::string> tranctionID_;
  std::optional<platform::Decimal> paymentPrice_;
  std::optional<std::string> productIdentifier_;
  std::optional<std::string> appOrderID_;
  bool isAutoSubscribe_ = false;
};
