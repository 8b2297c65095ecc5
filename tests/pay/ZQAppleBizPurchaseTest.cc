// The App Store side of a purchase: the main road against the publisher simulator, every
// transaction state, the product request's refusals and the receipt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreError.h"
#include "platform/appstore/AppStorePaymentQueue.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/appstore/AppStoreReceipt.h"
#include "platform/appstore/AppStoreReceiptFile.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/pay/ZQOrderModel.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/Pump.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::AppStoreTransaction;
using platform::AppStoreTransactionState;
using platform::Dictionary;
using platform::Value;

// Follows a purchase from the created order through the product request, the payment sheet and the
// transaction to the closing message. A case scripts the App Store first, because the script must
// stand before the payment reaches the sheet, then creates an order and waits for the outcome's
// message type. Some cases leave that road and hand a transaction built by hand to paymentQueue or
// getReceipt, to reach situations a normal run does not produce. Purchase state, snapshot and
// order records are shared by the whole process, so a case with several scenarios clears them in
// between.
class PurchaseTest : public PayTest {
 protected:
  std::string state() const { return ZQSDKInfoModel::singleton().info_orderID(); }
  // What the queue still holds, that is, the transactions nobody has finished yet.
  std::vector<AppStoreTransaction> openTransactions() const {
    return platform::AppStorePaymentQueue::defaultQueue().transactions();
  }
  // Pumps until the App Store holds no unfinished transaction.
  bool allFinished() const {
    // Polls, because a transaction may be finished only after the message the test waited for has
    // arrived.
    return pumpUntil([&] { return openTransactions().empty(); });
  }
};

// The reference run: with the default script the sheet buys and the pay server accepts the
// receipt. The other cases each bend one part of it.
TEST_F(PurchaseTest, MainRoadCreatesPaysVerifiesAndReportsTheSummary) {
  const HandlerCalls::Call created = createOrder(gameOrder("game-1"));
  ASSERT_TRUE(created.success);
  EXPECT_EQ(created.result["result"]["sku_id"], Value(kGems60));
  const std::string orderID = created.result["result"]["order_id"].textOr();

  const std::optional<Message> verified = messages->waitFor(3101);
  ASSERT_TRUE(verified);
  const std::vector<Message> all = messages->messages();
  // Three progress messages with steps 0, 1 and 2, then the 3101 with the summary.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].type, 3105);
  // The progress message names the App Store's product, the sku_id of the creation answer, and not
  // the "gems_60" the game asked for.
  EXPECT_EQ(all[0].payload, (Dictionary{{"step", 0}, {"msg", "正在发起支付 ID：sarvendel.gems.60"}}));
  EXPECT_EQ(all[1].payload, (Dictionary{{"step", 1}, {"msg", "正在发起内购"}}));
  EXPECT_EQ(all[2].payload, (Dictionary{{"step", 2}, {"msg", "内购结束，通知后台进行校验"}}));

  const Value& summary = verified->payload["result"];
  const Value simRecord = simOrder(orderID);
  EXPECT_EQ(verified->payload["code"], Value(200));
  // Two ids change places here: order_id holds the transaction id the pay server recorded, while
  // the pay server's own order id goes out as sdk_order_id.
  EXPECT_EQ(summary, Value(Dictionary{{"order_id", simRecord["transaction_id"]},
                                      {"payment", "0.99"},
                                      {"payment_code", "USD"},
                                      {"app_order_id", "game-1"},
                                      {"sdk_order_id", orderID},
                                      {"userID", userID}}));
  EXPECT_TRUE(simRecord["verified"].boolValue());
  EXPECT_EQ(simRecord["verify_count"].integerValue(), 1);

  // Everything is put away: state idle, nothing stored, an empty snapshot, the transaction gone.
  EXPECT_EQ(state(), "");
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());
  // The snapshot is overwritten with an empty record and not removed, so this compares with an
  // empty model. A process that never saved one gets nullopt instead.
  EXPECT_EQ(ZQOrderModel::getLastOrder(), ZQOrderModel());
  EXPECT_TRUE(allFinished());
  // Waits for the last step and then looks for the four by presence alone, so the order of their
  // arrival does not matter.
  const std::vector<int64_t> steps = stepsUntil(10205);
  for (int64_t step : {10202, 10203, 10204, 10205}) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  }
}

// A price of 120 is sent as 120 × 1,000,000 = 120000000, while the summary for the game keeps the
// plain "120".
TEST_F(PurchaseTest, TheVerificationCarriesThePriceInMillionths) {
  setSetting("appStoreCatalogue",
             platform::Array{Dictionary{{"productIdentifier", kGems60}, {"price", "120"}}});
  // The amount sent is read from the client's log, so logging must be on before the order is
  // created.
  ZQSDKInfoModel::singleton().setCanlog(true);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(createOrder(gameOrder()).success);
  const std::optional<Message> verified = messages->waitFor(3101);
  // Capture and logging end before the message is asserted, so a wait that fails does not leave
  // them switched on for later cases.
  const std::string log = testing::internal::GetCapturedStdout();
  ZQSDKInfoModel::singleton().setCanlog(false);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->payload["result"]["payment"], Value("120"));
  // The HTTP client's line for the verification request names what it sent.
  EXPECT_NE(log.find("order_id:SO0000000000000001 payment:120000000"), std::string::npos);
}

// The App Store does not deliver a finished transaction again. If the app ended between finishing
// and storing, the purchase would be lost, so the record has to be there first.
TEST_F(PurchaseTest, RecordIsStoredBeforeItsTransactionIsFinished) {
  // No answer to the verification: the stored record is all that is left of the purchase.
  sim.armFault({{"path", kVerifyPath}, {"mode", "no_body"}});
  bool storedWhileOpen = false;
  // The hook runs while the step 2 message is being delivered, which is the moment between storing
  // and finishing. After the wait for 3103 it would be too late to see that order.
  messages->onMessage = [&](const Message& message) {
    if (message.payload["step"] == Value(2)) {
      // Both must hold at the same moment: the record can be read from the cache, and the
      // transaction is still open.
      storedWhileOpen = storedOrder("SO0000000000000001").isRecord() && openTransactions().size() == 1;
    }
  };
  ASSERT_TRUE(createOrder(gameOrder()).success);
  ASSERT_TRUE(messages->waitFor(3103));
  // The hook refers to locals of this test, and the recorder lives longer than they do.
  messages->onMessage = nullptr;
  EXPECT_TRUE(storedWhileOpen);
  EXPECT_TRUE(allFinished());
  const std::optional<ZQOrderModel> stored = ZQOrderModel::fromValue(storedOrder("SO0000000000000001"));
  ASSERT_TRUE(stored);
  // A missing answer is no verdict on the receipt, so the failure count stays at 0.
  EXPECT_EQ(stored->failTimes(), 0);
  // A missing receipt becomes an empty text, which fails the check below instead of being read
  // from an empty optional.
  const std::optional<platform::ReceiptContents> receipt =
      platform::AppStoreReceipt::verify(stored->receiptData().value_or(""), sim.storeKey());
  ASSERT_TRUE(receipt);
  ASSERT_EQ(receipt->inApp.size(), 1u);
  // The record names the same transaction as the receipt it carries, so a later verification can
  // rely on the record alone.
  EXPECT_EQ(stored->tranction_id(), receipt->inApp[0].transactionId);
}

TEST_F(PurchaseTest, FailedTransactionsEndThePurchaseWithTheGamesOrderId) {
  // A cancel has its own type, 3102. The failures share 3103 and differ in the error text, which
  // is taken from the platform's own description of the code.
  const struct {
    const char* name;
    Value sheet;
    int64_t type;
    std::string msg;
  } cases[] = {
      {"cancel", "cancel", 3102, "用户取消交易"},
      {"fail 3", Dictionary{{"answer", "fail"}, {"code", 3}}, 3103,
       "交易失败 code:" + platform::AppStoreError::withCode(3).description()},
      {"fail 0", "fail", 3103,
       "交易失败 code:" + platform::AppStoreError::withCode(0).description()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setSetting("appStoreSheet", c.sheet);
    // The recorder is not emptied between cases: after the first one it holds three messages, so
    // the second waits for six.
    const size_t before = messages->messages().size();
    ASSERT_TRUE(createOrder(gameOrder("game-" + std::string(c.name))).success);
    // Step 0, purchasing, the outcome.
    ASSERT_TRUE(messages->waitForCount(before + 3));
    const Message outcome = messages->messages().back();
    EXPECT_EQ(outcome.type, c.type);
    // The game's own order id comes back, so the game can tell which of its orders ended. There is
    // no code and no step in this payload.
    EXPECT_EQ(outcome.payload,
              (Dictionary{{"msg", c.msg}, {"app_order_id", "game-" + std::string(c.name)}}));
    EXPECT_EQ(state(), "");
    EXPECT_TRUE(allFinished());
  }
}

// The key stays in the message with an empty text, so the game can read app_order_id without
// testing for it.
TEST_F(PurchaseTest, ACancelWithoutGameOrderIdCarriesAnEmptyOne) {
  setSetting("appStoreSheet", "cancel");
  Dictionary subscription = gameOrder();
  subscription.erase("app_order_id");
  ASSERT_TRUE(createOrder(subscription, true).success);
  const std::optional<Message> cancelled = messages->waitFor(3102);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->payload["app_order_id"], Value(""));
}

// The order itself is created on the pay server before the refusal. What is refused is the
// payment.
TEST_F(PurchaseTest, DisabledPaymentsAreRefusedBeforeTheAppStoreIsAsked) {
  setSetting("appStoreSheet", "disabled");
  ASSERT_TRUE(createOrder(gameOrder()).success);
  const std::optional<Message> refused = messages->waitFor(3106);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->payload, (Dictionary{{"msg", "用户关闭了内购功能"}}));
  // One message in all: not even the step 0 progress goes out before the refusal.
  EXPECT_EQ(messages->types(), std::vector<int64_t>{3106});
  EXPECT_EQ(state(), "");
}

TEST_F(PurchaseTest, ADeferredPaymentKeepsThePurchaseUntilItIsApproved) {
  // The approval is due 600 seconds later on the manual clock, so the purchase waits until the
  // test moves the clock.
  setSetting("appStoreSheet",
             Dictionary{{"answer", "defer"}, {"then", Dictionary{{"answer", "buy"}, {"after", 600}}}});
  const HandlerCalls::Call created = createOrder(gameOrder("game-5"));
  ASSERT_TRUE(created.success);
  // The third progress message, after step 0 and step 1. It carries no step number.
  const std::optional<Message> waiting = messages->waitFor(3105, 3);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->payload, (Dictionary{{"msg", "处于支付等待状态"}}));
  // Waiting for approval counts as a purchase in progress: the state keeps the order's id, and
  // another order is refused with 3.
  EXPECT_EQ(state(), created.result["result"]["order_id"].textOr());
  EXPECT_EQ(createOrder(gameOrder("game-6")).result["code"], Value("3"));

  clock_.advance(600);  // the approval
  const std::optional<Message> verified = messages->waitFor(3101);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->payload["result"]["app_order_id"], Value("game-5"));
  EXPECT_EQ(state(), "");
}

TEST_F(PurchaseTest, ARestoredTransactionIsFinishedAndReported) {
  // Set by hand to have something to clear. The restored transaction does not come from a payment
  // of this run.
  ZQSDKInfoModel::singleton().setInfo_orderID("SIM77");
  AppStoreTransaction restored;
  restored.transactionIdentifier = "1000000000000099";
  restored.transactionState = AppStoreTransactionState::kRestored;
  biz->paymentQueue(platform::AppStorePaymentQueue::defaultQueue(), {restored});
  // Checked without pumping: the message is delivered before paymentQueue returns.
  ASSERT_EQ(messages->messages().size(), 1u);
  EXPECT_EQ(messages->messages()[0].type, 3104);
  EXPECT_EQ(messages->messages()[0].payload, (Dictionary{{"msg", "已购买过该商品"}}));
  EXPECT_EQ(state(), "");
}

TEST_F(PurchaseTest, ProductsTheAppStoreCannotSellEndThePurchaseWith3107) {
  // Two ways to get no product: an answer that lacks it, and a request that fails. Both give 3107,
  // but the payloads differ, and the failed request's also names the game's order.
  const struct {
    const char* name;
    std::function<void()> arrange;
    Dictionary payload;
  } cases[] = {
      {"not in the catalogue",
       [&] {
         // The catalogue now holds the 300 product alone, while the order asks for the 60 one.
         setSetting("appStoreCatalogue",
                    platform::Array{Dictionary{{"productIdentifier", kGems300}, {"price", "4.99"}}});
       },
       {{"msg", "无法获取商品信息，请重试"}}},
      {"request failed",
       [] { platform::AppStoreProductsRequest::failNextForTesting(platform::AppStoreError::withCode(0)); },
       {{"msg", "无法查询到对应商品"}, {"app_order_id", "game-3"}}},
  };
  // Counts the 3107 messages over both cases, since the recorder keeps the first one.
  size_t refusals = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    ASSERT_TRUE(createOrder(gameOrder("game-3")).success);
    const std::optional<Message> refused = messages->waitFor(3107, ++refusals);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->payload, c.payload);
    EXPECT_EQ(state(), "");
    // A payment added by mistake would reach the queue later, so the App Store's callbacks run out
    // before the queue is checked.
    drainAppStore();
    EXPECT_TRUE(openTransactions().empty());
  }
}

TEST_F(PurchaseTest, AnEmptyProductIdIsRefusedAtOnce) {
  // Refused inside the call, before any product request: it returns false, and the message is
  // already there on the next line.
  EXPECT_FALSE(biz->startPayWithProductID(""));
  EXPECT_EQ(messages->types(), std::vector<int64_t>{3107});
  EXPECT_EQ(messages->messages()[0].payload, (Dictionary{{"msg", "productID错误，无法发起支付"}}));
}

// The call returns true because the product request is on its way. When the answer comes the order
// state is empty, so there is no order to pay for: no payment is added, no second progress message
// is sent and no snapshot is saved.
TEST_F(PurchaseTest, AProductAnswerWithoutPurchaseInProgressAddsNoPayment) {
  EXPECT_TRUE(biz->startPayWithProductID(kGems60));
  drainAppStore();
  EXPECT_EQ(messages->types(), std::vector<int64_t>{3105});
  EXPECT_TRUE(openTransactions().empty());
  EXPECT_FALSE(ZQOrderModel::getLastOrder());
}

TEST_F(PurchaseTest, StartingAPaymentFinishesWhatIsNotPurchasing) {
  // A list gives one answer to each payment in turn: the first is deferred, the second is
  // cancelled.
  setSetting("appStoreSheet", platform::Array{"defer", "cancel"});
  ASSERT_TRUE(createOrder(gameOrder()).success);
  ASSERT_TRUE(messages->waitFor(3105, 3));
  ASSERT_EQ(openTransactions().size(), 1u);
  EXPECT_EQ(openTransactions()[0].transactionState, AppStoreTransactionState::kDeferred);
  // The id is noted because the new payment may already be in the queue, so an empty queue cannot
  // be expected.
  const std::string deferred = openTransactions()[0].transactionIdentifier;
  EXPECT_TRUE(biz->startPayWithProductID(kGems300));
  // The deferred one is finished; the new payment may already stand in the queue.
  for (const AppStoreTransaction& open : openTransactions()) {
    EXPECT_NE(open.transactionIdentifier, deferred);
  }
  // The new payment (the purchase is still in progress) is cancelled in the sheet.
  EXPECT_TRUE(messages->waitFor(3102));
}

// getReceipt looks for the order in steps: the record noted with this transaction's id, then the
// newest record of the product without a noted id, then the last-order snapshot. If none fits, the
// record is filled from the transaction alone. The sections below go down these steps one after
// the other.
TEST_F(PurchaseTest, ATransactionGetsTheOrderItWasPaidFor) {
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  AppStoreTransaction purchased;
  purchased.transactionIdentifier = "1000000000000042";
  purchased.transactionState = AppStoreTransactionState::kPurchased;
  purchased.payment.productIdentifier = kGems60;
  // The transaction is built by hand and never passed the queue, so its purchase must be written
  // into the receipt file for a receipt to exist.
  platform::AppStoreReceiptFile::addPurchase({"1000000000000042", kGems60, 1700000000000});
  ZQOrderModel paid;
  paid.setOrder_id("SO0000000000000012");
  paid.setApp_order_id("game-12");
  paid.setProductIdentifier(kGems60);
  paid.setTranction_id("1000000000000042");
  ASSERT_TRUE(ZQOrderModel::addPaymentOrder(paid));

  // The purchase of this run: the ledger's record with the receipt, also in the purchase state.
  info.setInfo_orderID("SO0000000000000012");
  ZQOrderModel order = biz->getReceipt(purchased);
  EXPECT_EQ(order.order_id(), "SO0000000000000012");
  EXPECT_EQ(order.app_order_id(), "game-12");
  EXPECT_TRUE(platform::AppStoreReceipt::verify(order.receiptData().value_or(""), sim.storeKey()));
  EXPECT_EQ(order.tranction_id(), "1000000000000042");
  EXPECT_EQ(info.pay_receipt(), order.receiptData());
  EXPECT_EQ(ZQOrderModel::fromValue(info.lastOrder()), order);

  // Another purchase under way, or its order being created: the same order, their state untouched.
  for (const char* current : {"SO0000000000000099", "order获取中"}) {
    // Clears the purchase state the call before filled. The checks on an absent last order and an
    // empty transaction id would mean nothing otherwise.
    ZQOrderModel::cleanFinishOrder();
    info.setInfo_orderID(current);
    info.setApp_order_id("game-99");
    order = biz->getReceipt(purchased);
    EXPECT_EQ(order.order_id(), "SO0000000000000012");
    EXPECT_EQ(order.app_order_id(), "game-12");
    EXPECT_TRUE(info.lastOrder().isAbsent());
    EXPECT_EQ(info.tranction_id(), "");
    EXPECT_EQ(info.app_order_id(), "game-99");
  }

  // A launch ended before the transaction's id was noted: the newest record of its product
  // (an older one may be of a payment that was never added).
  ZQOrderModel::removePaymentOrder("SO0000000000000012");
  // From here the ledger holds no transaction id. Two records share the product, and order 11,
  // added first, must lose to order 12.
  paid.setTranction_id(std::nullopt);
  ZQOrderModel neverAdded = paid;
  neverAdded.setOrder_id("SO0000000000000011");
  ASSERT_TRUE(ZQOrderModel::addPaymentOrder(neverAdded));
  ASSERT_TRUE(ZQOrderModel::addPaymentOrder(paid));
  EXPECT_EQ(biz->getReceipt(purchased).order_id(), "SO0000000000000012");
  ZQOrderModel::removePaymentOrder("SO0000000000000011");
  ZQOrderModel::removePaymentOrder("SO0000000000000012");

  // Paid before the ledger existed: the snapshot, unless a noted payment claims its order.
  ZQOrderModel snapshot;
  snapshot.setOrder_id("SO0000000000000003");
  snapshot.setApp_order_id("game-3");
  snapshot.setProductIdentifier(kGems60);
  ZQOrderModel::saveLastOrder(snapshot);
  EXPECT_EQ(biz->getReceipt(purchased).order_id(), "SO0000000000000003");
  snapshot.setOrder_id("SO0000000000000012");
  ZQOrderModel::saveLastOrder(snapshot);
  ASSERT_TRUE(ZQOrderModel::addPaymentOrder(snapshot));
  // A second transaction of the same product, with no record noted for it.
  purchased.transactionIdentifier = "1000000000000043";
  order = biz->getReceipt(purchased);
  EXPECT_EQ(order.order_id(), "SO0000000000000012");  // the unnoted payment of its product
  ZQOrderModel::removePaymentOrder("SO0000000000000012");
  snapshot.setTranction_id("1000000000000042");  // the snapshot of another transaction
  ZQOrderModel::saveLastOrder(snapshot);
  order = biz->getReceipt(purchased);
  // The ledger is empty and the snapshot belongs to transaction 42, so no order is guessed for 43.
  // The record still carries product and transaction id.
  EXPECT_FALSE(order.order_id());
  EXPECT_EQ(order.productIdentifier(), kGems60);
  EXPECT_EQ(order.tranction_id(), "1000000000000043");

  // Without a receipt file the record has no receipt.
  std::filesystem::remove(platform::AppStoreReceiptFile::path());
  // The missing file costs the receipt and not the record: the call still returns one.
  EXPECT_FALSE(biz->getReceipt(purchased).receiptData());
}

TEST_F(PurchaseTest, APurchaseWithoutAnyOrderIsStoredByItsTransactionAndVerified) {
  AppStoreTransaction purchased;
  purchased.transactionIdentifier = "1000000000000043";
  purchased.transactionState = AppStoreTransactionState::kPurchased;
  // Given straight to the component while the state is idle and the ledger and the snapshot are
  // empty, so no order can be found for it.
  biz->paymentQueue(platform::AppStorePaymentQueue::defaultQueue(), {purchased});
  ASSERT_TRUE(messages->waitFor(3103));
  // Step 2 first, then the outcome: the purchase is sent for verification even though it has no
  // order id.
  EXPECT_EQ(messages->types(), (std::vector<int64_t>{3105, 3103}));
  EXPECT_EQ(messages->messages()[0].payload["step"], Value(2));
  // With no purchase of this run in progress, the transaction leaves the purchase state alone.
  EXPECT_TRUE(ZQSDKInfoModel::singleton().lastOrder().isAbsent());
  // No verdict on an order the pay server cannot name: it waits for a later launch.
  EXPECT_TRUE(ZQOrderModel::unFinishOrderForTransaction("1000000000000043"));
}

}  // namespace
}  // namespace paytest
