#pragma once
// The App Store stand-in's payment queue: payments go in, the payment sheet (AppStoreSheet)
// answers them, and observers follow the transactions until the app finishes them.
//
// Contract:
// - Observer callbacks run on the main queue, never inside the call that caused them, each
//   with the transactions (snapshots) whose state changed, in the order of the changes. An
//   observer is called for the changes made while it is registered, and only while it is.
// - A newly registered observer first receives every unfinished transaction (those left by
//   earlier launches included), so work interrupted by a quit is delivered again.
// - addPayment() makes a purchasing transaction with a new identifier, then the sheet's answer
//   moves it on (after the answer's delay on the current clock): purchased (the receipt file is
//   rewritten first, see AppStoreReceiptFile), failed (cancel: code 2; disabled: code 4; a
//   product the catalogue lacks: code 5; a quantity below one: code 3), or deferred.
// - Unfinished transactions, with what the store will do next, persist in the device folder
//   (AppStoreTransactionStore) at every change. A queue made on a folder picks them up: a
//   transaction whose sheet was still open gets the sheet's next answer; pending answers and
//   deferrals resume at their due time.
// - finishTransaction() removes the transaction for good; finishing a purchasing one throws
//   std::logic_error, an unknown one is ignored.
// - One queue per device folder at a time. defaultQueue() follows Device::current(): when the
//   current device changes it picks up that device's ledger (keeping its observers, without a
//   new delivery).
// Thread-safety: every member may be called from any thread; observers are registered, removed
// and destroyed on the main thread, where they are called.

#include <memory>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreSheetAnswer.h"
#include "platform/appstore/AppStoreTransaction.h"
#include "platform/base/Mutex.h"

namespace platform {

class AppStorePaymentQueue;

class AppStorePaymentTransactionObserver {
 public:
  virtual void paymentQueue(AppStorePaymentQueue& queue,
                            const std::vector<AppStoreTransaction>& transactions) = 0;

 protected:
  ~AppStorePaymentTransactionObserver() = default;
};

class AppStorePaymentQueue {
 public:
  // Lives for the process.
  static AppStorePaymentQueue& defaultQueue();
  // False while the sheet's next answer is "disabled".
  static bool canMakePayments();

  // A queue on `deviceFolder`'s ledger (a launch of that device; tests).
  explicit AppStorePaymentQueue(std::string deviceFolder);
  ~AppStorePaymentQueue();
  AppStorePaymentQueue(const AppStorePaymentQueue&) = delete;
  AppStorePaymentQueue& operator=(const AppStorePaymentQueue&) = delete;

  // Adding one twice has no effect.
  void addTransactionObserver(AppStorePaymentTransactionObserver* observer);
  void removeTransactionObserver(AppStorePaymentTransactionObserver* observer);

  // The unfinished transactions, in the order their payments were added.
  std::vector<AppStoreTransaction> transactions() const;
  void addPayment(const AppStorePayment& payment);
  void finishTransaction(const AppStoreTransaction& transaction);

  // Scripting surface: answers a transaction whose sheet is held open, or a deferred one
  // ("buy", "cancel" or "fail" end the approval), with `answer` after its delay. False when no
  // such transaction waits for an answer.
  bool answerForTesting(const std::string& transactionIdentifier, AppStoreSheetAnswer answer);

 private:
  struct Observers;
  class State;

  AppStorePaymentQueue();  // the default queue
  std::shared_ptr<State> state() const;

  const bool followsCurrentDevice_;
  const std::shared_ptr<Observers> observers_;
  mutable Mutex mutex_;
  mutable std::shared_ptr<State> state_ GUARDED_BY(mutex_);
};

}  // namespace platform
