#include "platform/appstore/AppStoreTransaction.h"

namespace platform {

Value AppStoreTransaction::toValue() const {
  Dictionary value{{"transactionIdentifier", transactionIdentifier},
                   {"transactionState", static_cast<long long>(transactionState)},
                   {"productIdentifier", payment.productIdentifier},
                   {"quantity", static_cast<long long>(payment.quantity)},
                   {"transactionDate", transactionDate}};
  if (error) {
    value.set("errorCode", static_cast<long long>(error->code));
    value.set("errorDescription", error->localizedDescription);
  }
  return value;
}

std::optional<AppStoreTransaction> AppStoreTransaction::fromValue(const Value& value) {
  const std::string* identifier = value["transactionIdentifier"].text();
  const int64_t* state = value["transactionState"].integer();
  const std::string* product = value["productIdentifier"].text();
  const int64_t* quantity = value["quantity"].integer();
  const Date* date = value["transactionDate"].date();
  if (identifier == nullptr || identifier->empty() || state == nullptr || product == nullptr ||
      quantity == nullptr || date == nullptr ||
      *state < static_cast<int64_t>(AppStoreTransactionState::kPurchasing) ||
      *state > static_cast<int64_t>(AppStoreTransactionState::kDeferred)) {
    return std::nullopt;
  }
  AppStoreTransaction transaction;
  transaction.transactionIdentifier = *identifier;
  transaction.transactionState = static_cast<AppStoreTransactionState>(*state);
  transaction.payment = AppStorePayment{*product, *quantity};
  transaction.transactionDate = *date;
  if (const int64_t* code = value["errorCode"].integer()) {
    transaction.error = AppStoreError{*code, value["errorDescription"].textOr()};
  } else if (transaction.transactionState == AppStoreTransactionState::kFailed) {
    transaction.error = AppStoreError::withCode(AppStoreError::kUnknown);
  }
  return transaction;
}

}  // namespace platform
