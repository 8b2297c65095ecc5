/*
 * Drives AppStorePaymentQueue through the life of a payment: added, announced as purchasing,
 * answered by the sheet, announced again with its outcome, and listed until the app finishes it.
 * Store work runs on the delivery's store queue and observers are called from the main loop, so a
 * test adds a payment and then pumps until its observer has seen enough. Answers come from a
 * script or from a device setting, and time moves only when a test advances the clock. Unfinished
 * transactions live in a ledger in the device folder, which lets a new queue on the same folder
 * stand for the next launch.
 */
#include "platform/appstore/AppStorePaymentQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreReceiptFile.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "tests/platform/appstore/AppStoreTestSupport.h"
#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

using Kind = AppStoreSheetAnswer::Kind;
using State = AppStoreTransactionState;

AppStoreSheetAnswer answer(Kind kind, double after = 0) {
  AppStoreSheetAnswer a;
  a.kind = kind;
  a.afterSeconds = after;
  return a;
}

// Two answers in one: the sheet defers at once, and `then` ends the deferral by itself after the
// given seconds unless something else ends it first.
AppStoreSheetAnswer deferThen(Kind kind, double after) {
  AppStoreSheetAnswer a = answer(Kind::kDefer);
  a.then = std::make_shared<const AppStoreSheetAnswer>(answer(kind, after));
  return a;
}

void script(const AppStoreSheetAnswer& a) { AppStoreSheet::shared().queueAnswerForTesting(a); }

class AppStorePaymentQueueTest : public AppStoreTest {
 protected:
  AppStorePaymentQueueTest() {
    setSetting("appStoreCatalogue",
               Array{Dictionary{{"productIdentifier", "gems"}, {"price", "0.99"}},
                     Dictionary{{"productIdentifier", "gold"}, {"price", "4.99"}}});
    launch();
  }

  // A new launch of the app on the same device: a new queue, observed at once.
  void launch() {
    // The old queue goes first, because it holds a plain pointer to the old observer and because
    // only one queue may work on a device folder at a time.
    queue_.reset();
    observer_ = std::make_unique<RecordingObserver>();
    queue_ = std::make_unique<AppStorePaymentQueue>(testDevice.deviceFolder());
    queue_->addTransactionObserver(observer_.get());
  }

  // Adds a payment and waits for `updates` callbacks about it (purchasing, then its outcome);
  // returns the last.
  AppStoreTransaction buy(const std::string& product, size_t updates = 2) {
    // Counting from what was already seen lets a test call buy() repeatedly. A sheet scripted with
    // kHold gives only the purchasing callback, so such callers pass 1 for `updates`.
    const size_t before = observer_->seen.size();
    queue_->addPayment(AppStorePayment{product, 1});
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(observer_->waitForSeen(before + updates));
    return observer_->last();
  }

  // The same, the sheet answering `sheet`.
  AppStoreTransaction buy(const AppStoreSheetAnswer& sheet, const std::string& product,
                          size_t updates = 2) {
    script(sheet);
    return buy(product, updates);
  }

  // Looks the transaction up in the queue's current list, so the state is the present one and not
  // that of an earlier callback. It gives nullopt once the transaction is finished.
  std::optional<AppStoreTransaction> unfinished(const std::string& identifier) const {
    for (const AppStoreTransaction& t : queue_->transactions()) {
      if (t.transactionIdentifier == identifier) return t;
    }
    return std::nullopt;
  }

  std::vector<InAppPurchase> receiptPurchases() const {
    const std::optional<ReceiptContents> receipt = AppStoreReceiptFile::read();
    return receipt ? receipt->inApp : std::vector<InAppPurchase>{};
  }

  // Lets queued store work and its callbacks run.
  void settle() {
    // The empty job returns only after the store work queued before it, and that work may post
    // callbacks, so the main loop has to run second. Tests that expect no further callback call
    // this before they count.
    AppStoreDelivery::shared().storeQueue().sync([] {});
    MainLoop::main().runUntilIdle();
  }

  // Declared before queue_ so that it is destroyed after it: the queue keeps a plain pointer to
  // the observer.
  std::unique_ptr<RecordingObserver> observer_;
  std::unique_ptr<AppStorePaymentQueue> queue_;
};

// Each payment gives two callbacks, purchasing and then the outcome, even when the product is not
// in the catalogue and the sheet's "buy" cannot help it.
TEST_F(AppStorePaymentQueueTest, EverySheetAnswerEndsTheTransactionAsItShould) {
  struct Case {
    Value sheet;
    std::string product;
    State state;
    std::optional<int64_t> code;
  } cases[] = {
      {"buy", "gems", State::kPurchased, std::nullopt},
      {"cancel", "gems", State::kFailed, AppStoreError::kPaymentCancelled},
      {"fail", "gems", State::kFailed, AppStoreError::kUnknown},
      {Dictionary{{"answer", "fail"}, {"code", 7}}, "gold", State::kFailed, 7},
      {"disabled", "gems", State::kFailed, AppStoreError::kPaymentNotAllowed},
      {"defer", "gems", State::kDeferred, std::nullopt},
      {"buy", "not-in-catalogue", State::kFailed, AppStoreError::kStoreProductNotAvailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet.describe() + " " + c.product);
    setSetting("appStoreSheet", c.sheet);
    const size_t before = observer_->seen.size();
    queue_->addPayment(AppStorePayment{c.product, 1});
    EXPECT_EQ(observer_->seen.size(), before);  // never inside addPayment()
    ASSERT_TRUE(observer_->waitForSeen(before + 2));
    const AppStoreTransaction& purchasing = observer_->seen[before];
    const AppStoreTransaction& outcome = observer_->seen[before + 1];
    EXPECT_EQ(purchasing.transactionState, State::kPurchasing);
    EXPECT_EQ(outcome.transactionIdentifier, purchasing.transactionIdentifier);
    EXPECT_EQ(outcome.payment.productIdentifier, c.product);
    EXPECT_EQ(outcome.transactionState, c.state);
    if (c.code) {
      ASSERT_TRUE(outcome.error);
      EXPECT_EQ(*outcome.error, AppStoreError::withCode(*c.code));
    } else {
      EXPECT_FALSE(outcome.error);
    }
    // Unfinished until the app says so.
    EXPECT_TRUE(unfinished(outcome.transactionIdentifier));
    // The deferred transaction is left in the queue on purpose, to show that it does not disturb
    // the payment after it.
    if (c.state != State::kDeferred) queue_->finishTransaction(outcome);
    EXPECT_FALSE(c.state != State::kDeferred && unfinished(outcome.transactionIdentifier));
  }
  EXPECT_TRUE(observer_->onMainThread());
  settle();
  // Seven cases with two callbacks each make 14, so finishing a transaction announces nothing.
  EXPECT_EQ(observer_->seen.size(), 14u);
}

TEST_F(AppStorePaymentQueueTest, ScriptedAnswersGoFirstAndAreUsedOnePaymentEach) {
  // The setting stays in force for as long as it is set, while a scripted answer is used up by one
  // payment. The first purchase takes the script and the second falls back to "cancel".
  setSetting("appStoreSheet", "cancel");
  script(answer(Kind::kBuy));
  EXPECT_EQ(buy("gems").transactionState, State::kPurchased);
  EXPECT_EQ(buy("gems").transactionState, State::kFailed);
}

// A bad quantity is not refused by addPayment() itself. The payment gets a transaction and fails
// through the observer, so it takes the usual two callbacks.
TEST_F(AppStorePaymentQueueTest, AQuantityBelowOneIsAnInvalidPayment) {
  queue_->addPayment(AppStorePayment{"gems", 0});
  ASSERT_TRUE(observer_->waitForSeen(2));
  ASSERT_TRUE(observer_->last().error);
  EXPECT_EQ(observer_->last().error->code, AppStoreError::kPaymentInvalid);
}

TEST_F(AppStorePaymentQueueTest, TransactionsGetNewIdentifiersAndStayListedInOrderUntilFinished) {
  const AppStoreTransaction first = buy("gems");
  const AppStoreTransaction second = buy("gold");
  EXPECT_EQ(first.transactionIdentifier.size(), 16u);
  EXPECT_NE(first.transactionIdentifier, second.transactionIdentifier);
  std::vector<std::string> listed;
  for (const AppStoreTransaction& t : queue_->transactions()) listed.push_back(t.transactionIdentifier);
  EXPECT_EQ(listed, (std::vector<std::string>{first.transactionIdentifier, second.transactionIdentifier}));

  queue_->finishTransaction(first);
  queue_->finishTransaction(first);  // an unknown transaction is ignored
  ASSERT_EQ(queue_->transactions().size(), 1u);
  EXPECT_EQ(queue_->transactions()[0], second);
}

TEST_F(AppStorePaymentQueueTest, APurchasingTransactionCannotBeFinished) {
  script(answer(Kind::kHold));
  const AppStoreTransaction held = buy("gems", 1);
  EXPECT_EQ(held.transactionState, State::kPurchasing);
  // The exception must leave the transaction listed, or its later outcome would have nothing to
  // belong to.
  EXPECT_THROW(queue_->finishTransaction(held), std::logic_error);
  EXPECT_EQ(queue_->transactions().size(), 1u);
}

TEST_F(AppStorePaymentQueueTest, AHeldSheetWaitsForItsAnswer) {
  script(answer(Kind::kHold));
  const std::string id = buy("gems", 1).transactionIdentifier;
  // An hour passes without a new callback: a held sheet has no time limit of its own.
  clock_.advance(3600);
  settle();
  EXPECT_EQ(observer_->seen.size(), 1u);
  EXPECT_EQ(unfinished(id)->transactionState, State::kPurchasing);

  AppStoreSheetAnswer fail = answer(Kind::kFail);
  fail.code = AppStoreError::kCloudServiceRevoked;
  // Only a transaction that still waits for an answer takes one, and kHold does not count as an
  // answer. The second `fail` is refused before the main loop has delivered the first, so
  // acceptance does not depend on the callback.
  EXPECT_FALSE(queue_->answerForTesting("no-such-transaction", fail));
  EXPECT_FALSE(queue_->answerForTesting(id, answer(Kind::kHold)));
  EXPECT_TRUE(queue_->answerForTesting(id, fail));
  EXPECT_FALSE(queue_->answerForTesting(id, fail));  // answered already
  ASSERT_TRUE(observer_->waitForSeen(2));
  EXPECT_EQ(observer_->last().error->code, AppStoreError::kCloudServiceRevoked);
}

TEST_F(AppStorePaymentQueueTest, TheSheetTakesTheTimeItsAnswerSays) {
  script(answer(Kind::kBuy, 5));
  queue_->addPayment(AppStorePayment{"gems", 1});
  ASSERT_TRUE(observer_->waitForSeen(1));
  // Just short of the five seconds. Settling here gives an outcome that came too early the chance
  // to show itself.
  clock_.advance(4.9);
  settle();
  EXPECT_EQ(observer_->seen.size(), 1u);
  clock_.advance(0.1);
  ASSERT_TRUE(observer_->waitForSeen(2));
  EXPECT_EQ(observer_->last().transactionState, State::kPurchased);
  // The date is that of the outcome, five seconds after the payment was added.
  EXPECT_EQ(observer_->last().transactionDate.secondsSince1970, clock_.now());
}

TEST_F(AppStorePaymentQueueTest, ADeferredPaymentIsBoughtOrCancelledLater) {
  struct Case {
    Kind later;
    State state;
  } cases[] = {{Kind::kBuy, State::kPurchased}, {Kind::kCancel, State::kFailed}};
  for (const Case& c : cases) {
    script(answer(Kind::kDefer));
    const AppStoreTransaction deferred = buy("gems");
    ASSERT_EQ(deferred.transactionState, State::kDeferred);
    clock_.advance(3600);
    settle();
    EXPECT_EQ(observer_->last(), deferred);  // stays deferred until the approval comes

    // A deferred transaction can be bought, cancelled or failed, but not deferred a second time.
    EXPECT_FALSE(queue_->answerForTesting(deferred.transactionIdentifier, answer(Kind::kDefer)));
    ASSERT_TRUE(queue_->answerForTesting(deferred.transactionIdentifier, answer(c.later)));
    // Counted after the answer was given, which works because the callback waits for the main
    // loop. Were it called inside answerForTesting(), this count would already include it and the
    // wait below would fail.
    const size_t before = observer_->seen.size();
    ASSERT_TRUE(observer_->waitForSeen(before + 1));
    EXPECT_EQ(observer_->last().transactionIdentifier, deferred.transactionIdentifier);
    EXPECT_EQ(observer_->last().transactionState, c.state);
    queue_->finishTransaction(observer_->last());
  }
  // Only the approved payment is in the receipt. It is still there although its transaction was
  // finished, so finishing does not take a purchase out.
  ASSERT_EQ(receiptPurchases().size(), 1u);
}

TEST_F(AppStorePaymentQueueTest, ADeferralEndsByItselfWhenTheClockSays) {
  script(deferThen(Kind::kBuy, 60));
  const AppStoreTransaction deferred = buy("gems");
  ASSERT_EQ(deferred.transactionState, State::kDeferred);
  clock_.advance(59);
  settle();
  EXPECT_EQ(observer_->last().transactionState, State::kDeferred);
  clock_.advance(1);
  ASSERT_TRUE(observer_->waitForSeen(3));
  EXPECT_EQ(observer_->last().transactionState, State::kPurchased);
}

// Once the test has cancelled the deferral, the purchase planned for 60 seconds must not happen.
// The clock goes well past that moment to show that no fourth callback follows.
TEST_F(AppStorePaymentQueueTest, ATestAnswerReplacesTheDeferralsOwnEnding) {
  script(deferThen(Kind::kBuy, 60));
  const AppStoreTransaction deferred = buy("gems");
  ASSERT_TRUE(queue_->answerForTesting(deferred.transactionIdentifier, answer(Kind::kCancel)));
  ASSERT_TRUE(observer_->waitForSeen(3));
  clock_.advance(120);
  settle();
  EXPECT_EQ(observer_->seen.size(), 3u);
  EXPECT_EQ(observer_->last().transactionState, State::kFailed);
}

// Unlike a purchasing transaction, a deferred one may be finished. Its planned purchase must go
// with it, or the receipt would gain an item whose transaction the app has already closed.
TEST_F(AppStorePaymentQueueTest, FinishingADeferredTransactionDropsItsPendingEnding) {
  script(deferThen(Kind::kBuy, 60));
  const AppStoreTransaction deferred = buy("gems");
  queue_->finishTransaction(deferred);
  clock_.advance(120);
  settle();
  EXPECT_EQ(observer_->seen.size(), 2u);
  EXPECT_TRUE(queue_->transactions().empty());
  EXPECT_TRUE(receiptPurchases().empty());
}

TEST_F(AppStorePaymentQueueTest, ObserversAreCalledOnlyWhileRegistered) {
  RecordingObserver second;
  queue_->addTransactionObserver(&second);
  // A double registration would show as four callbacks instead of two. The settle() below gives
  // the extra ones time to arrive.
  queue_->addTransactionObserver(&second);  // no second registration
  buy("gems");
  ASSERT_TRUE(second.waitForSeen(2));
  settle();
  EXPECT_EQ(second.seen.size(), 2u);

  // Removed after a change but before its callback ran: not called.
  script(answer(Kind::kHold));
  queue_->addPayment(AppStorePayment{"gems", 1});
  // Removal takes effect at delivery, not at the time of the change. It is also needed because
  // `second` is a local that the queue would otherwise outlive.
  queue_->removeTransactionObserver(&second);
  ASSERT_TRUE(observer_->waitForSeen(3));
  settle();
  EXPECT_EQ(second.seen.size(), 2u);
}

TEST_F(AppStorePaymentQueueTest, ANewObserverFirstReceivesEveryUnfinishedTransaction) {
  const AppStoreTransaction bought = buy("gems");
  const AppStoreTransaction cancelled = buy(answer(Kind::kCancel), "gold");
  queue_->finishTransaction(cancelled);
  const AppStoreTransaction deferred = buy(answer(Kind::kDefer), "gems");

  RecordingObserver late;
  queue_->addTransactionObserver(&late);
  // Like payments, registration never calls back from inside the call itself.
  EXPECT_TRUE(late.calls.empty());
  ASSERT_TRUE(pumpUntil([&] { return !late.calls.empty(); }));
  ASSERT_EQ(late.calls.size(), 1u);
  // The backlog comes as one call with a list in the order of purchase. The cancelled transaction
  // is missing because it was finished.
  EXPECT_EQ(late.calls[0], (std::vector<AppStoreTransaction>{bought, deferred}));
  queue_->removeTransactionObserver(&late);
}

TEST_F(AppStorePaymentQueueTest, TheObserverMayFinishFromInsideItsCallback) {
  observer_->onCall = [&](const std::vector<AppStoreTransaction>& transactions) {
    for (const AppStoreTransaction& t : transactions) {
      // Purchasing transactions are skipped because finishing one throws. The queue has to accept
      // this call while it is still delivering to the observer.
      if (t.transactionState != State::kPurchasing) queue_->finishTransaction(t);
    }
  };
  buy("gems");
  EXPECT_TRUE(queue_->transactions().empty());
}

TEST_F(AppStorePaymentQueueTest, HeldCallbacksArriveInOrderOnRelease) {
  AppStoreDelivery::shared().holdForTesting();
  queue_->addPayment(AppStorePayment{"gems", 1});
  settle();
  EXPECT_TRUE(observer_->seen.empty());
  EXPECT_EQ(queue_->transactions()[0].transactionState, State::kPurchased);  // the store went on
  // The result is the number of callbacks that were held, here purchasing and purchased. The first
  // still says purchasing although the queue already lists the transaction as purchased, so a
  // callback carries the state at the time of its change.
  EXPECT_EQ(AppStoreDelivery::shared().releaseForTesting(), 2u);
  ASSERT_TRUE(observer_->waitForSeen(2));
  EXPECT_EQ(observer_->seen[0].transactionState, State::kPurchasing);
  EXPECT_EQ(observer_->seen[1].transactionState, State::kPurchased);
}

// An app that reads the receipt from inside the callback must find the purchase there, so the
// receipt has to be on disk before the observer hears of it. The check therefore runs in the
// callback and not after buy().
TEST_F(AppStorePaymentQueueTest, EveryPurchaseRewritesTheReceiptBeforeItIsAnnounced) {
  std::vector<bool> inReceiptWhenAnnounced;
  observer_->onCall = [&](const std::vector<AppStoreTransaction>& transactions) {
    for (const AppStoreTransaction& t : transactions) {
      if (t.transactionState != State::kPurchased) continue;
      const std::vector<InAppPurchase> purchases = receiptPurchases();
      inReceiptWhenAnnounced.push_back(
          std::any_of(purchases.begin(), purchases.end(), [&](const InAppPurchase& p) {
            return p.transactionId == t.transactionIdentifier;
          }));
    }
  };
  const AppStoreTransaction first = buy("gems");
  // Sets the two purchases apart, so that their dates differ by 10 seconds, or 10000 in the
  // receipt's milliseconds. The cancelled payment in between must leave no entry.
  clock_.advance(10);
  script(answer(Kind::kCancel));
  buy("gold");
  const AppStoreTransaction second = buy("gold");
  EXPECT_EQ(inReceiptWhenAnnounced, (std::vector<bool>{true, true}));

  EXPECT_EQ(AppStoreReceiptFile::path(), testDevice.bundlePath() + "/StoreKit/receipt");
  const std::optional<std::string> text = base64OfFile(AppStoreReceiptFile::path());
  ASSERT_TRUE(text);
  const std::optional<ReceiptContents> receipt =
      AppStoreReceipt::verify(*text, AppStoreReceiptFile::storeKey());
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->bundleId, "com.sarvendel.test");
  const auto ms = [](const AppStoreTransaction& t) {
    return static_cast<int64_t>(t.transactionDate.secondsSince1970 * 1000);
  };
  EXPECT_EQ(receipt->inApp,
            (std::vector<InAppPurchase>{{first.transactionIdentifier, "gems", ms(first)},
                                        {second.transactionIdentifier, "gold", ms(second)}}));
  EXPECT_EQ(ms(second) - ms(first), 10000);
}

// Four transactions are left open at the quit, each in a different condition, and the next launch
// hands them over in one call in their original order. The cancelled one was finished and does not
// come back.
TEST_F(AppStorePaymentQueueTest, UnfinishedWorkIsDeliveredAgainAtTheNextLaunch) {
  const AppStoreTransaction bought = buy("gems");
  const AppStoreTransaction cancelled = buy(answer(Kind::kCancel), "gold");
  queue_->finishTransaction(cancelled);
  const AppStoreTransaction failed = buy(answer(Kind::kFail), "gold");
  const AppStoreTransaction held = buy(answer(Kind::kHold), "gems", 1);
  const AppStoreTransaction deferred = buy(deferThen(Kind::kBuy, 60), "gold");
  clock_.advance(20);

  // The app quits; the sheet that was open is bought meanwhile; the app launches again.
  script(answer(Kind::kBuy));
  launch();
  ASSERT_TRUE(observer_->waitForSeen(1));
  const std::vector<AppStoreTransaction> redelivered = observer_->calls[0];
  std::vector<std::string> ids;
  for (const AppStoreTransaction& t : redelivered) ids.push_back(t.transactionIdentifier);
  EXPECT_EQ(ids, (std::vector<std::string>{bought.transactionIdentifier, failed.transactionIdentifier,
                                           held.transactionIdentifier, deferred.transactionIdentifier}));
  // The held transaction at index 2 is compared by identifier only, because its sheet is now being
  // answered and its state may already have moved on.
  EXPECT_EQ(redelivered[0], bought);
  EXPECT_EQ(redelivered[1], failed);
  EXPECT_EQ(redelivered[3], deferred);

  // The open sheet's answer and the deferral's own ending still come.
  ASSERT_TRUE(pumpUntil([&] {
    const std::optional<AppStoreTransaction> t = unfinished(held.transactionIdentifier);
    return t && t->transactionState == State::kPurchased;
  }));
  // With the 20 seconds before the quit this makes the full 60, so the deferral counts from its
  // own start and not from the new launch.
  clock_.advance(40);
  ASSERT_TRUE(pumpUntil([&] {
    return observer_->last().transactionIdentifier == deferred.transactionIdentifier &&
           observer_->last().transactionState == State::kPurchased;
  }));
  // Bought, held and deferred; the failed and the cancelled payment add nothing.
  EXPECT_EQ(receiptPurchases().size(), 3u);

  // Identifiers are never handed out twice on a device.
  const AppStoreTransaction next = buy("gems");
  for (const std::string& earlier : ids) EXPECT_NE(next.transactionIdentifier, earlier);
  EXPECT_NE(next.transactionIdentifier, cancelled.transactionIdentifier);
}

TEST_F(AppStorePaymentQueueTest, FinishedTransactionsStayFinishedAcrossLaunches) {
  const AppStoreTransaction bought = buy("gems");
  queue_->finishTransaction(bought);
  launch();
  settle();
  // Checks the calls and not just the transactions in them: with nothing unfinished, the observer
  // does not even get an empty list.
  EXPECT_TRUE(observer_->calls.empty());
  EXPECT_TRUE(queue_->transactions().empty());
}

TEST_F(AppStorePaymentQueueTest, WorkOfAQuitLaunchDoesNothing) {
  script(deferThen(Kind::kBuy, 60));
  const std::string id = buy("gems").transactionIdentifier;
  // Valid only until launch() replaces the observer. It is read before that, to show that
  // destroying the queue announces nothing.
  RecordingObserver* const before = observer_.get();
  queue_.reset();
  EXPECT_EQ(before->seen.size(), 2u);
  // The next launch picks it up; the old launch's timer must not act too.
  launch();
  clock_.advance(60);
  ASSERT_TRUE(pumpUntil([&] { return observer_->seen.size() >= 2; }));
  settle();
  EXPECT_EQ(observer_->seen.size(), 2u);  // redelivered deferred, then purchased once
  EXPECT_EQ(observer_->last().transactionState, State::kPurchased);
  EXPECT_EQ(receiptPurchases().size(), 1u);
  EXPECT_EQ(observer_->last().transactionIdentifier, id);
}

TEST_F(AppStorePaymentQueueTest, ADamagedLedgerStartsEmptyAndIsReplaced) {
  const std::string path = testDevice.deviceFolder() + "/Library/AppStore/transactions.plist";
  buy("gems");
  // The queue is closed before its file is overwritten, so that no live queue works on the ledger
  // meanwhile.
  queue_.reset();
  std::ofstream(path, std::ios::trunc) << "not a property list";
  ScopedSystemLogCapture log;
  launch();
  EXPECT_TRUE(queue_->transactions().empty());
  // The damage costs one log line and the old transactions, but does not stop the launch. The
  // second launch below proves that a readable ledger was written in place of the damaged one.
  EXPECT_EQ(log.lines().size(), 1u);
  buy("gems");
  launch();
  EXPECT_EQ(queue_->transactions().size(), 1u);
}

TEST_F(AppStorePaymentQueueTest, IdentifiersAreNotReusedAfterTheLedgerIsLostNorOnAnotherDevice) {
  // The pay server refuses an identifier it has credited once: none may come back, whether
  // the device's ledger is lost or another device buys on the same server.
  const std::string other = testDevice.deviceFolder() + "-other";
  std::set<std::string> seen;
  // Three rounds over two folders make six purchases, each from a queue without a ledger to tell
  // it which identifiers were used. The set refuses a repeated one. In the first round the other
  // folder has no ledger yet, and remove() simply reports that nothing was there.
  for (int round = 0; round < 3; ++round) {
    for (const std::string& folder : {testDevice.deviceFolder(), other}) {
      queue_.reset();
      std::filesystem::remove(folder + "/Library/AppStore/transactions.plist");
      queue_ = std::make_unique<AppStorePaymentQueue>(folder);
      observer_ = std::make_unique<RecordingObserver>();
      queue_->addTransactionObserver(observer_.get());
      const AppStoreTransaction bought = buy("gems");
      EXPECT_EQ(bought.transactionIdentifier.size(), 16u);
      EXPECT_TRUE(std::all_of(bought.transactionIdentifier.begin(), bought.transactionIdentifier.end(),
                              [](char c) { return c >= '0' && c <= '9'; }));
      EXPECT_TRUE(seen.insert(bought.transactionIdentifier).second) << bought.transactionIdentifier;
    }
  }
  queue_.reset();
  std::filesystem::remove_all(other);
}

TEST_F(AppStorePaymentQueueTest, TheDefaultQueueFollowsTheCurrentDevice) {
  AppStorePaymentQueue& defaults = AppStorePaymentQueue::defaultQueue();
  queue_.reset();  // one queue per device folder
  RecordingObserver observer;
  defaults.addTransactionObserver(&observer);
  script(answer(Kind::kHold));
  defaults.addPayment(AppStorePayment{"gems", 1});
  ASSERT_TRUE(observer.waitForSeen(1));
  ASSERT_EQ(defaults.transactions().size(), 1u);

  const std::string other = testDevice.deviceFolder() + "-other";
  Device::open(other);
  EXPECT_TRUE(defaults.transactions().empty());
  // Returning to the first device opens its held sheet again, and that takes another answer. A
  // second kHold keeps the transaction waiting.
  script(answer(Kind::kHold));
  Device::open(testDevice.deviceFolder());  // back again: its ledger is read afresh
  ASSERT_EQ(defaults.transactions().size(), 1u);
  EXPECT_EQ(defaults.transactions()[0].transactionIdentifier, observer.seen[0].transactionIdentifier);
  // The default queue lives on after this test, so it must not keep a pointer to the local
  // observer.
  defaults.removeTransactionObserver(&observer);
  std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace platform
