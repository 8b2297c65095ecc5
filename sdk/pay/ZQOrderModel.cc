// The order record itself: creation, the verification dictionary and its keyed coding. The
// stores kept of records are in ZQOrderModel_Stores.cc.

#include "sdk/pay/ZQOrderModel.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/base/Format.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"

namespace {

using platform::Decimal;
using platform::Dictionary;
using platform::Value;

constexpr char kUserID[] = "userID";
constexpr char kTimeStamp[] = "timeStamp";
constexpr char kOrderID[] = "order_id";
constexpr char kReceiptData[] = "receiptData";
constexpr char kPayment[] = "payment";
constexpr char kPaymentCode[] = "payment_code";
constexpr char kFailTimes[] = "failTimes";
constexpr char kTranctionID[] = "tranction_id";
constexpr char kProductIdentifier[] = "productIdentifier";
constexpr char kAppOrderID[] = "app_order_id";

// The verification request counts prices in millionths of the currency unit.
constexpr int64_t kPaymentScale = 1000000;

Value optionalText(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value();
}

// A dictionary's entry as a record field: texts as they are, numbers as their decimal text.
std::optional<std::string> textField(const Value& value) {
  if (const std::string* text = value.text()) return *text;
  if (value.isNumber()) return value.describe();
  return std::nullopt;
}

// Raised by the decoders for a coded field of the wrong kind.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::optional<std::string> decodeText(const Dictionary& fields, const char* key) {
  const Value& value = fields[key];
  if (value.isAbsent()) return std::nullopt;
  if (const std::string* text = value.text()) return *text;
  throw DecodingError(platform::format("\"%@\" is no text: %@", key, value));
}

std::optional<Decimal> decodePrice(const Dictionary& fields) {
  const Value& value = fields[kPayment];
  if (value.isAbsent()) return std::nullopt;
  if (const Decimal* price = value.decimal()) return *price;
  if (const int64_t* price = value.integer()) return Decimal(*price);
  throw DecodingError(platform::format("\"payment\" is no decimal number: %@", value));
}

int32_t decodeCount(const Dictionary& fields) {
  const Value& value = fields[kFailTimes];
  if (value.isAbsent()) return 0;
  const int64_t* count = value.integer();
  if (count == nullptr || *count < std::numeric_limits<int32_t>::min() ||
      *count > std::numeric_limits<int32_t>::max()) {
    throw DecodingError(platform::format("\"failTimes\" is no 32-bit integer: %@", value));
  }
  return static_cast<int32_t>(*count);
}

}  // namespace

ZQOrderModel ZQOrderModel::creatWithReceipt(const std::optional<std::string>& receipt) {
  const ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  ZQOrderModel order;
  order.timeStamp_ = ZQHelper::getTimeStampStr();
  order.userID_ = state.userID();
  order.orderID_ = state.info_orderID();
  const Value price = state.paymentPrice();
  if (const Decimal* decimal = price.decimal()) order.paymentPrice_ = *decimal;
  const Value code = state.paymentCode();
  if (const std::string* text = code.text()) order.paymentCode_ = *text;
  order.receiptData_ = receipt;
  order.tranctionID_ = state.tranction_id();
  order.productIdentifier_ = state.productIdentifier();
  // A subscription may have no game order id: the record then holds none, not "".
  if (std::string appOrderID = state.app_order_id(); !appOrderID.empty()) {
    order.appOrderID_ = std::move(appOrderID);
  }
  return order;
}

ZQOrderModel ZQOrderModel::creatWithDic(const Value& dic) {
  ZQOrderModel order;
  const Dictionary* fields = dic.dictionary();
  if (fields == nullptr) return order;
  order.userID_ = textField((*fields)[kUserID]);
  order.timeStamp_ = textField((*fields)[kTimeStamp]);
  order.orderID_ = textField((*fields)[kOrderID]);
  order.receiptData_ = textField((*fields)[kReceiptData]);
  order.tranctionID_ = textField((*fields)[kTranctionID]);
  order.productIdentifier_ = textField((*fields)[kProductIdentifier]);
  order.appOrderID_ = textField((*fields)[kAppOrderID]);
  return order;
}

std::optional<ZQOrderModel> ZQOrderModel::fromValue(const Value& value) {
  const platform::Record* record = value.record();
  if (record == nullptr || record->className != kClassName) return std::nullopt;
  return initWithCoder(*record);
}

Dictionary ZQOrderModel::getDic() const {
  Dictionary dic;
  if (paymentPrice_) dic.set(kPayment, (*paymentPrice_ * Decimal(kPaymentScale)).toString());
  dic.set(kUserID, optionalText(userID_));
  dic.set(kTimeStamp, optionalText(timeStamp_));
  dic.set(kOrderID, optionalText(orderID_));
  dic.set(kPaymentCode, optionalText(paymentCode_));
  dic.set(kReceiptData, optionalText(receiptData_));
  dic.set(kTranctionID, optionalText(tranctionID_));
  dic.set(kProductIdentifier, optionalText(productIdentifier_));
  dic.set(kAppOrderID, optionalText(appOrderID_));
  return dic;
}

bool ZQOrderModel::isEqual(const ZQOrderModel& other) const {
  return orderID_ && other.orderID_ && *orderID_ == *other.orderID_;
}

std::string ZQOrderModel::description() const {
  const auto address = static_cast<long long>(reinterpret_cast<uintptr_t>(this));
  const auto length = static_cast<long long>(receiptData_ ? receiptData_->size() : 0);
  return platform::format("ZQOrderModel:%p order_id:%@ timeStamp:%@ length:%d", address,
                          optionalText(orderID_), optionalText(timeStamp_), length);
}

ZQOrderModel ZQOrderModel::initWithCoder(const platform::Record& coder) {
  const Dictionary& fields = coder.fields;
  ZQOrderModel order;
  try {
    order.userID_ = decodeText(fields, kUserID);
    order.timeStamp_ = decodeText(fields, kTimeStamp);
    order.orderID_ = decodeText(fields, kOrderID);
    order.receiptData_ = decodeText(fields, kReceiptData);
    order.paymentPrice_ = decodePrice(fields);
    order.paymentCode_ = decodeText(fields, kPaymentCode);
    order.failTimes_ = decodeCount(fields);
    order.tranctionID_ = decodeText(fields, kTranctionID);
    order.productIdentifier_ = decodeText(fields, kProductIdentifier);
    order.appOrderID_ = decodeText(fields, kAppOrderID);
  } catch (const DecodingError& error) {
    ZQ_LOG(platform::format("订单信息解档失败-->%@", error.what()));
  }
  return order;
}

platform::Record ZQOrderModel::encodeWithCoder() const {
  platform::Record record{kClassName, {}};
  Dictionary& fields = record.fields;
  fields.set(kUserID, optionalText(userID_));
  fields.set(kTimeStamp, optionalText(timeStamp_));
  fields.set(kOrderID, optionalText(orderID_));
  fields.set(kReceiptData, optionalText(receiptData_));
  fields.set(kPayment, paymentPrice_ ? Value(*paymentPrice_) : Value());
  fields.set(kPaymentCode, optionalText(paymentCode_));
  fields.set(kFailTimes, static_cast<int64_t>(failTimes_));
  fields.set(kTranctionID, optionalText(tranctionID_));
  fields.set(kProductIdentifier, optionalText(productIdentifier_));
  fields.set(kAppOrderID, optionalText(appOrderID_));
  return record;
}
