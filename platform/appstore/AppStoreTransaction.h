#pragma once
// A payment and the transaction it becomes on the App Store stand-in's payment queue.
// A transaction handed to an observer is a snapshot: the queue delivers a new one at every
// change of state. Its identifier is fixed when the payment is added and never reused.
// Thread-safety: plain value types.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/appstore/AppStoreError.h"
#include "platform/appstore/AppStoreProduct.h"
#include "platform/base/Value.h"

namespace platform {

struct AppStorePayment {
  static AppStorePayment paymentWithProduct(const AppStoreProduct& product) {
    return AppStorePayment{product.productIdentifier, 1};
  }

  std::string productIdentifier;
  int64_t quantity = 1;

  bool operator==(const AppStorePayment&) const = default;
};

// The store's numbering of the states.
enum class AppStoreTransactionState : int64_t {
  kPurchasing = 0,
  kPurchased = 1,
  kFailed = 2,
  kRestored = 3,
  kDeferred = 4,
};

struct AppStoreTransaction {
  std::string transactionIdentifier;
  AppStoreTransactionState transactionState = AppStoreTransactionState::kPurchasing;
  std::optional<AppStoreError> error;  // set when the state is failed
  AppStorePayment payment;
  Date transactionDate;

  // The form kept in the device folder; fromValue() gives nullopt for anything else.
  Value toValue() const;
  static std::optional<AppStoreTransaction> fromValue(const Value& value);

  bool operator==(const AppStoreTransaction&) const = default;
};

}  // namespace platform
