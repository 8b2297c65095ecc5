#include "platform/appstore/AppStoreTransaction.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

TEST(AppStoreErrorTest, DescribesItselfAsTheStoresErrorText) {
  EXPECT_EQ(AppStoreError::withCode(2).description(),
            "Error Domain=SKErrorDomain Code=2 \"Payment cancelled.\" "
            "UserInfo={NSLocalizedDescription=Payment cancelled.}");
  // Codes the store has no text for still carry one.
  EXPECT_EQ(AppStoreError::withCode(42).code, 42);
  EXPECT_EQ(AppStoreError::withCode(42).localizedDescription,
            AppStoreError::withCode(AppStoreError::kUnknown).localizedDescription);
}

TEST(AppStoreTransactionTest, TheSavedFormReadsBackAsTheSameTransaction) {
  AppStoreTransaction purchased;
  purchased.transactionIdentifier = "1000000000000001";
  purchased.transactionState = AppStoreTransactionState::kPurchased;
  purchased.payment = AppStorePayment{"gems", 2};
  purchased.transactionDate = Date{1700000000.5};

  AppStoreTransaction failed = purchased;
  failed.transactionState = AppStoreTransactionState::kFailed;
  failed.error = AppStoreError{7, "Seven"};

  for (const AppStoreTransaction& transaction : {purchased, failed}) {
    EXPECT_EQ(AppStoreTransaction::fromValue(transaction.toValue()), transaction)
        << transaction.toValue().describe();
  }
}

TEST(AppStoreTransactionTest, RefusesDamagedSavedForms) {
  AppStoreTransaction transaction;
  transaction.transactionIdentifier = "1000000000000001";
  transaction.payment = AppStorePayment{"gems", 1};
  const Dictionary good = *transaction.toValue().dictionary();
  ASSERT_TRUE(AppStoreTransaction::fromValue(good));

  const std::pair<const char*, Value> damages[] = {
      {"transactionIdentifier", ""},  {"transactionIdentifier", 5},
      {"transactionState", 5},        {"transactionState", -1},
      {"transactionState", "1"},      {"productIdentifier", Value()},
      {"quantity", "1"},              {"transactionDate", 1700000000},
  };
  for (const auto& [key, value] : damages) {
    Dictionary damaged = good;
    damaged.set(key, value);
    if (value.isAbsent()) damaged.erase(key);
    EXPECT_FALSE(AppStoreTransaction::fromValue(damaged)) << key << " " << value.describe();
  }
  EXPECT_FALSE(AppStoreTransaction::fromValue("transaction"));
}

TEST(AppStoreTransactionTest, AFailedTransactionAlwaysCarriesAnError) {
  AppStoreTransaction failed;
  failed.transactionIdentifier = "1000000000000001";
  failed.transactionState = AppStoreTransactionState::kFailed;
  failed.payment = AppStorePayment{"gems", 1};
  const std::optional<AppStoreTransaction> read = AppStoreTransaction::fromValue(failed.toValue());
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->error);
  EXPECT_EQ(read->error->code, AppStoreError::kUnknown);
}

}  // namespace
}  // namespace platform
