/*
 * Keeps a ledger of payment transactions per device folder and moves each one on as the store's
 * sheet answers. A payment is entered, announced and given an answer that falls due on the store's
 * queue; there runPending() applies it, saves the ledger and tells the observers on the main
 * queue. Locks nest in one order: the payment queue's, then State's, then that of Observers. The
 * observer list lives outside State, so it survives a change of device folder.
 */
#include "platform/appstore/AppStorePaymentQueue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <stdexcept>

#include "platform/appstore/AppStoreCatalogue.h"
#include "platform/appstore/AppStoreDelivery.h"
#include "platform/appstore/AppStoreReceiptFile.h"
#include "platform/appstore/AppStoreSheet.h"
#include "platform/appstore/AppStoreTransactionStore.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"
#include "platform/task/Queues.h"

namespace platform {
namespace {

using Kind = AppStoreSheetAnswer::Kind;
using Entry = AppStoreTransactionStore::Entry;
using Observer = AppStorePaymentTransactionObserver;

// Identifiers look like the store's: sixteen digits. They are drawn at random, not counted, so
// that no device folder, nor a new one after its ledger was lost, hands out one the pay server
// has already credited.
std::string newTransactionIdentifier() {
  // The random source is shared by all calls, and std::random_device promises no thread safety of
  // its own, hence the lock around the draw.
  static Mutex mutex;
  static std::random_device source;
  std::uniform_int_distribution<int64_t> digits(1000000000000000, 9999999999999999);
  MutexLock lock(mutex);
  return std::to_string(digits(source));
}

void failWith(AppStoreTransaction& transaction, int64_t code) {
  transaction.transactionState = AppStoreTransactionState::kFailed;
  transaction.error = AppStoreError::withCode(code);
}

}  // namespace

// The registered observers, shared with callbacks still on their way to the main queue.
struct AppStorePaymentQueue::Observers : std::enable_shared_from_this<Observers> {
  Mutex mutex;
  AppStorePaymentQueue* queue GUARDED_BY(mutex) = nullptr;  // none once the queue is gone
  std::vector<Observer*> list GUARDED_BY(mutex);

  // Returns a copy, so the caller can go on without holding the lock.
  std::vector<Observer*> registered() {
    MutexLock lock(mutex);
    return list;
  }

  // Calls each of `targets` that is still registered when the callback runs.
  void deliver(std::vector<Observer*> targets, std::vector<AppStoreTransaction> transactions) {
    if (targets.empty()) return;
    AppStoreDelivery::shared().deliver(
        mainQueue(), [self = shared_from_this(), targets = std::move(targets),
                      transactions = std::move(transactions)] {
          for (Observer* target : targets) {
            AppStorePaymentQueue* queue = nullptr;
            {
              MutexLock lock(self->mutex);
              if (std::find(self->list.begin(), self->list.end(), target) != self->list.end()) {
                queue = self->queue;
              }
            }
            // The lock is released before the call, because the observer may take it again, for
            // example through removeTransactionObserver(). Registration is checked anew for each
            // target, so one observer can remove a later one before its turn.
            if (queue != nullptr) target->paymentQueue(*queue, transactions);
          }
        });
  }
};

// One device's transactions and the store's pending work on them. Scheduled work holds it
// weakly, so work left over from a replaced or destroyed queue does nothing.
class AppStorePaymentQueue::State : public std::enable_shared_from_this<State> {
 public:
  // resume() runs here and not in the constructor because scheduled work needs weak_from_this(),
  // which gives a usable pointer only once a shared_ptr owns the object.
  static std::shared_ptr<State> open(std::string folder, std::shared_ptr<Observers> observers) {
    std::shared_ptr<State> state(new State(std::move(folder), std::move(observers)));
    state->resume();
    return state;
  }

  const std::string& folder() const { return folder_; }

  std::vector<AppStoreTransaction> transactions() const {
    MutexLock lock(mutex_);
    return transactionsLocked();
  }

  void registerObserver(Observer* observer) {
    // Under the state's lock, so that no change falls between the snapshot and the registration.
    MutexLock lock(mutex_);
    {
      MutexLock observersLock(observers_->mutex);
      if (std::find(observers_->list.begin(), observers_->list.end(), observer) !=
          observers_->list.end()) {
        return;
      }
      observers_->list.push_back(observer);
    }
    // Only the new observer gets this snapshot of the unfinished transactions; one that is already
    // registered returned above and is not told again.
    std::vector<AppStoreTransaction> unfinished = transactionsLocked();
    if (!unfinished.empty()) observers_->deliver({observer}, std::move(unfinished));
  }

  void add(const AppStorePayment& payment) {
    MutexLock lock(mutex_);
    const double now = Clock::current().now();
    Entry entry;
    entry.transaction.transactionIdentifier = newTransactionIdentifier();
    entry.transaction.payment = payment;
    entry.transaction.transactionDate = Date{now};
    ledger_.entries.push_back(std::move(entry));
    // Announced before the answer is scheduled, so observers hear of the new transaction ahead of
    // its outcome. Even an answer without delay cannot overtake it, as runPending() has to wait
    // for the lock held here.
    publishLocked({ledger_.entries.back().transaction});
    answerLocked(ledger_.entries.back(), AppStoreSheet::shared().nextAnswer(), now);
    // Saved after answerLocked(), so that the stored entry already has its pending answer and due
    // time for a later launch to pick up.
    store_.save(ledger_);
  }

  // An unknown identifier is ignored, so finishing twice is harmless. A transaction still
  // purchasing throws std::logic_error and stays in the ledger.
  void finish(const std::string& identifier) {
    MutexLock lock(mutex_);
    auto it = findLocked(identifier);
    if (it == ledger_.entries.end()) return;
    if (it->transaction.transactionState == AppStoreTransactionState::kPurchasing) {
      throw std::logic_error("Cannot finish a purchasing transaction");
    }
    ledger_.entries.erase(it);
    // Without its token, work still scheduled for the transaction, such as the follow-up of a
    // deferred purchase, returns at once when it runs.
    tokens_.erase(identifier);
    store_.save(ledger_);
  }

  bool answer(const std::string& identifier, const AppStoreSheetAnswer& answer) {
    MutexLock lock(mutex_);
    auto it = findLocked(identifier);
    if (it == ledger_.entries.end() || answer.kind == Kind::kHold) return false;
    const AppStoreTransactionState state = it->transaction.transactionState;
    // An answer is accepted in two cases: the sheet is open with nothing pending, or the purchase
    // is deferred and the answer settles it. In the second case a follow-up already pending is
    // replaced, so a cancel given now beats a buy due in ten seconds.
    const bool sheetOpen =
        state == AppStoreTransactionState::kPurchasing && !it->pendingAnswer;
    const bool endsApproval =
        state == AppStoreTransactionState::kDeferred &&
        (answer.kind == Kind::kBuy || answer.kind == Kind::kCancel || answer.kind == Kind::kFail);
    if (!sheetOpen && !endsApproval) return false;
    answerLocked(*it, answer, Clock::current().now());
    store_.save(ledger_);
    return true;
  }

 private:
  State(std::string folder, std::shared_ptr<Observers> observers)
      : folder_(std::move(folder)), store_(folder_), observers_(std::move(observers)) {}

  // Picks up the work an earlier launch left: pending answers resume, open sheets get answered.
  void resume() {
    MutexLock lock(mutex_);
    ledger_ = store_.load();
    const double now = Clock::current().now();
    bool changed = false;
    // A deferred entry without a pending answer is left alone; it goes on waiting for answer().
    for (Entry& entry : ledger_.entries) {
      if (entry.pendingAnswer) {
        // The due time is absolute, so the time between launches counts: due at 100, an entry
        // resumed at 95 waits 5 seconds, while one resumed at 130 is applied without further
        // delay. Tokens are not part of the ledger, so nothing needs saving here.
        scheduleLocked(entry, now);
      } else if (entry.transaction.transactionState == AppStoreTransactionState::kPurchasing) {
        answerLocked(entry, AppStoreSheet::shared().nextAnswer(), now);
        changed = true;
      }
    }
    if (changed) store_.save(ledger_);
  }

  std::vector<AppStoreTransaction> transactionsLocked() const REQUIRES(mutex_) {
    std::vector<AppStoreTransaction> transactions;
    for (const Entry& entry : ledger_.entries) transactions.push_back(entry.transaction);
    return transactions;
  }

  std::vector<Entry>::iterator findLocked(const std::string& identifier) REQUIRES(mutex_) {
    return std::find_if(ledger_.entries.begin(), ledger_.entries.end(), [&](const Entry& entry) {
      return entry.transaction.transactionIdentifier == identifier;
    });
  }

  // Gives `entry` the answer the store will apply after the answer's delay ("hold": none).
  void answerLocked(Entry& entry, const AppStoreSheetAnswer& answer, double now) REQUIRES(mutex_) {
    if (answer.kind == Kind::kHold) return;
    entry.pendingAnswer = answer;
    entry.pendingAt = now + answer.afterSeconds;
    scheduleLocked(entry, now);
  }

  void scheduleLocked(const Entry& entry, double now) REQUIRES(mutex_) {
    const std::string& identifier = entry.transaction.transactionIdentifier;
    // A new token retires earlier work for the same transaction: if work with token 1 is followed
    // by work with token 2, the first finds 2 in the map when it fires and does nothing.
    const uint64_t token = ++lastToken_;
    tokens_[identifier] = token;
    Task work = [weak = weak_from_this(), identifier, token] {
      if (std::shared_ptr<State> state = weak.lock()) state->runPending(identifier, token);
    };
    const double delay = entry.pendingAt - now;
    SerialQueue& queue = AppStoreDelivery::shared().storeQueue();
    if (delay > 0) {
      queue.asyncAfter(delay, std::move(work));
    } else {
      queue.async(std::move(work));
    }
  }

  // On the store's queue: applies the answer that fell due, unless it was replaced meanwhile.
  void runPending(const std::string& identifier, uint64_t token) {
    MutexLock lock(mutex_);
    auto pending = tokens_.find(identifier);
    if (pending == tokens_.end() || pending->second != token) return;
    tokens_.erase(pending);
    auto it = findLocked(identifier);
    if (it == ledger_.entries.end() || !it->pendingAnswer) return;
    // Copied and cleared before it is applied, because a deferring answer may put its follow-up
    // into the same field. Clearing afterwards would wipe that follow-up, and a reference would
    // change while it is being read.
    const AppStoreSheetAnswer answer = *it->pendingAnswer;
    it->pendingAnswer.reset();
    applyLocked(*it, answer, Clock::current().now());
    // The ledger is saved before the observers are told, so the outcome they hear of has already
    // been handed to the store.
    store_.save(ledger_);
    publishLocked({it->transaction});
  }

  void applyLocked(Entry& entry, const AppStoreSheetAnswer& answer, double now) REQUIRES(mutex_) {
    AppStoreTransaction& transaction = entry.transaction;
    switch (answer.kind) {
      case Kind::kBuy:
        // The catalogue is read when the answer falls due, not when the payment was added. The
        // product is checked before the quantity, so an unknown product with quantity 0 fails as
        // not available.
        if (AppStoreCatalogue::fromDevice().find(transaction.payment.productIdentifier) ==
            nullptr) {
          failWith(transaction, AppStoreError::kStoreProductNotAvailable);
        } else if (transaction.payment.quantity < 1) {
          failWith(transaction, AppStoreError::kPaymentInvalid);
        } else {
          transaction.transactionState = AppStoreTransactionState::kPurchased;
          transaction.error.reset();
          // The date of adding gives way to the date of purchase. The receipt gets the same moment
          // rounded to whole milliseconds: 12.3456 seconds becomes 12346.
          transaction.transactionDate = Date{now};
          // Before anyone hears of the purchase, so the receipt always holds it.
          AppStoreReceiptFile::addPurchase(InAppPurchase{
              transaction.transactionIdentifier, transaction.payment.productIdentifier,
              static_cast<int64_t>(std::llround(now * 1000))});
        }
        break;
      case Kind::kCancel:
        failWith(transaction, AppStoreError::kPaymentCancelled);
        break;
      case Kind::kFail:
        failWith(transaction, answer.code);
        break;
      case Kind::kDisabled:
        failWith(transaction, AppStoreError::kPaymentNotAllowed);
        break;
      case Kind::kDefer:
        transaction.transactionState = AppStoreTransactionState::kDeferred;
        // The follow-up's delay counts from the moment of deferral: deferred at 20 with a buy
        // after 5 seconds, the purchase falls due at 25. Without a follow-up the transaction stays
        // deferred until answer() settles it.
        if (answer.then) answerLocked(entry, *answer.then, now);
        break;
      case Kind::kHold:
        break;
    }
  }

  // The targets are those registered now. An observer added later gets the state from its own
  // registration snapshot instead, so it does not hear the same change twice.
  void publishLocked(std::vector<AppStoreTransaction> transactions) REQUIRES(mutex_) {
    observers_->deliver(observers_->registered(), std::move(transactions));
  }

  // Must stay declared before store_, which is built from it; members are initialized in the order
  // of declaration.
  const std::string folder_;
  const AppStoreTransactionStore store_;
  const std::shared_ptr<Observers> observers_;
  mutable Mutex mutex_;
  AppStoreTransactionStore::Ledger ledger_ GUARDED_BY(mutex_);
  std::map<std::string, uint64_t> tokens_ GUARDED_BY(mutex_);  // the live work per transaction
  uint64_t lastToken_ GUARDED_BY(mutex_) = 0;
};

AppStorePaymentQueue& AppStorePaymentQueue::defaultQueue() {
  static NoDestructor<AppStorePaymentQueue> instance([] { return AppStorePaymentQueue(); });
  return *instance;
}

bool AppStorePaymentQueue::canMakePayments() { return AppStoreSheet::shared().paymentsAllowed(); }

// No ledger is opened here; the first call that needs one opens it through state().
AppStorePaymentQueue::AppStorePaymentQueue()
    : followsCurrentDevice_(true), observers_(std::make_shared<Observers>()) {
  observers_->queue = this;
}

// Opens its ledger at once, so work left by an earlier launch resumes before an observer can be
// registered.
AppStorePaymentQueue::AppStorePaymentQueue(std::string deviceFolder)
    : followsCurrentDevice_(false), observers_(std::make_shared<Observers>()) {
  observers_->queue = this;
  state_ = State::open(std::move(deviceFolder), observers_);
}

AppStorePaymentQueue::~AppStorePaymentQueue() {
  // Callbacks already on their way share the observer list and outlive this object; with the list
  // emptied they find nobody to call.
  MutexLock lock(observers_->mutex);
  observers_->queue = nullptr;
  observers_->list.clear();
}

// Checks the current device's folder at each call and opens a new State when it has changed; the
// old one's scheduled work then lapses with it. The returned pointer keeps the State alive for the
// caller even if another thread switches folders meanwhile.
std::shared_ptr<AppStorePaymentQueue::State> AppStorePaymentQueue::state() const {
  MutexLock lock(mutex_);
  if (followsCurrentDevice_) {
    const std::string& folder = Device::current().folder();
    if (!state_ || state_->folder() != folder) state_ = State::open(folder, observers_);
  }
  return state_;
}

void AppStorePaymentQueue::addTransactionObserver(Observer* observer) {
  if (observer != nullptr) state()->registerObserver(observer);
}

// Works on the observer list alone, so removing an observer does not open a ledger.
void AppStorePaymentQueue::removeTransactionObserver(Observer* observer) {
  MutexLock lock(observers_->mutex);
  std::erase(observers_->list, observer);
}

std::vector<AppStoreTransaction> AppStorePaymentQueue::transactions() const {
  return state()->transactions();
}

void AppStorePaymentQueue::addPayment(const AppStorePayment& payment) { state()->add(payment); }

// Only the identifier is used, so a copy received earlier will do; the state that counts is the
// ledger's.
void AppStorePaymentQueue::finishTransaction(const AppStoreTransaction& transaction) {
  state()->finish(transaction.transactionIdentifier);
}

bool AppStorePaymentQueue::answerForTesting(const std::string& transactionIdentifier,
                                            AppStoreSheetAnswer answer) {
  return state()->answer(transactionIdentifier, answer);
}

}  // namespace platform
