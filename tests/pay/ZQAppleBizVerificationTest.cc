// Verification answers, the failure count, the stored orders and their re-verification.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/appstore/AppStorePaymentQueue.h"
#include "platform/appstore/AppStoreReceiptFile.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/pay/ZQOrderModel.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::Dictionary;
using platform::Value;

// A receipt that no store key signs, long enough to be verified again.
constexpr char kForgedReceipt[] = "Zm9yZ2VkIHJlY2VpcHQgdGV4dA==";

// Checks what becomes of a paid order once its receipt goes to the pay server. An accepted receipt
// removes the stored record, a refusal raises its failure count until the order is dropped, and a
// missing or unreadable answer changes nothing. Cases either run a purchase or shorten it:
// serverOrder makes an order the simulator knows, storeOrder puts a record for it into the store,
// and dealFinishOrders sends it off. The outcome arrives later through the main loop, so a case
// waits for its message before it reads the store, and it counts on from earlier messages because
// the recorder keeps them.
class VerificationTest : public PayTest {
 protected:
  // An order the pay server knows, created without the SDK.
  std::string serverOrder(const std::string& appOrderID) const {
    Dictionary params = gameOrder(appOrderID);
    // The request goes past the SDK, so the player's token has to be added here. In return no
    // purchase state is set and no payment starts.
    params.set("token", ZQCache::getToken());
    return sim.post("/api/recharge/create", params)["result"]["order_id"].textOr();
  }
  // A stored record of `orderID` with `receipt`.
  static ZQOrderModel storeOrder(const std::string& orderID, const std::string& receipt,
                                 const std::string& timeStamp = "1700000000",
                                 int32_t failTimes = 0) {
    // Leaves out the product, the transaction and the game's order id. Cases that need those run a
    // real purchase.
    ZQOrderModel order;
    order.setOrder_id(orderID);
    order.setReceiptData(receipt);
    order.setTimeStamp(timeStamp);
    order.setPaymentPrice(platform::Decimal(1));
    order.setFailTimes(failTimes);
    ZQOrderModel::addUnFinishOrders(order);
    return order;
  }
  int32_t failTimesOf(const std::string& orderID) const {
    std::optional<ZQOrderModel> order = ZQOrderModel::fromValue(storedOrder(orderID));
    // -1 means that no record is stored, which keeps a dropped order apart from one with 0
    // failures.
    return order ? order->failTimes() : -1;
  }
};

TEST_F(VerificationTest, AVerdictCountsAFailureAndKeepsTheOrder) {
  // The receipt is signed with a key the pay server does not know, so the payment itself succeeds
  // and the verification is refused.
  setSetting("appStoreKey", "a key the pay server does not share");
  const HandlerCalls::Call created = createOrder(gameOrder("game-1"));
  ASSERT_TRUE(created.success);
  const std::string orderID = created.result["result"]["order_id"].textOr();
  const std::optional<Message> failed = messages->waitFor(3103);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->payload["code"], Value(21002));
  EXPECT_FALSE(failed->payload.contains("result"));
  // The verdict raises the count from 0 to 1, and the record stays stored for another try.
  EXPECT_EQ(failTimesOf(orderID), 1);
  EXPECT_EQ(ZQSDKInfoModel::singleton().info_orderID(), "");
  // The purchase is over for this run even though it failed: the state is idle and the snapshot is
  // emptied. What remains is the stored record.
  EXPECT_EQ(ZQOrderModel::getLastOrder(), ZQOrderModel());
}

// A dropped connection and an answer without a body say nothing about the receipt, so neither may
// bring the order closer to being dropped.
TEST_F(VerificationTest, NoAnswerFromThePayServerIsNoVerdict) {
  const struct {
    const char* mode;
    const char* msg;
  } cases[] = {{"drop", "网络异常"}, {"no_body", "服务端异常"}};
  const std::string orderID = serverOrder("game-2");
  // Starts at 2 failures, so that both a count that rises and one that is reset to 0 would show.
  storeOrder(orderID, kForgedReceipt, "1700000000", 2);
  size_t answers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    sim.armFault({{"path", kVerifyPath}, {"mode", c.mode}, {"count", 2}});
    biz->dealFinishOrders(orderID, "VERITY");
    const std::optional<Message> failed = messages->waitFor(3103, ++answers);
    ASSERT_TRUE(failed);
    // The code is the text "-1" in both cases, and the message alone tells them apart.
    EXPECT_EQ(failed->payload, (Dictionary{{"code", "-1"}, {"msg", c.msg}}));
    EXPECT_EQ(failTimesOf(orderID), 2);
  }
}

TEST_F(VerificationTest, TheSixthFailedVerificationDropsTheOrderStillReporting3103) {
  const std::string orderID = serverOrder("game-3");
  // Starts at 4: the first refusal makes it 5 and the record stays, the second would make it 6 and
  // the record goes.
  storeOrder(orderID, kForgedReceipt, "1700000000", 4);
  biz->dealFinishOrders(orderID, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103, 1));
  EXPECT_EQ(failTimesOf(orderID), 5);
  biz->dealFinishOrders(orderID, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103, 2));
  EXPECT_EQ(failTimesOf(orderID), -1);
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());
  // Both verifications reached the pay server, so the order is dropped on the answer and not
  // before sending.
  EXPECT_EQ(simOrder(orderID)["verify_count"].integerValue(), 2);
}

TEST_F(VerificationTest, AnOrderThatFailedIsVerifiedLaterWithItsStoredRecord) {
  // An answer with a failure code is a verdict, unlike a missing answer, so the count rises to 1.
  // The fault is used up by the time of the second verification.
  sim.armFault({{"path", kVerifyPath}, {"mode", "code"}, {"code", 500}});
  const HandlerCalls::Call created = createOrder(gameOrder("game-4"));
  ASSERT_TRUE(created.success);
  const std::string orderID = created.result["result"]["order_id"].textOr();
  ASSERT_TRUE(messages->waitFor(3103));
  EXPECT_EQ(failTimesOf(orderID), 1);

  // An empty order id means every stored order.
  biz->dealFinishOrders("", "VERITY");
  const std::optional<Message> verified = messages->waitFor(3101);
  ASSERT_TRUE(verified);
  // The purchase state was cleared after the failure, so the game's order id and the price in this
  // summary come from the stored record.
  EXPECT_EQ(verified->payload["result"]["sdk_order_id"], Value(orderID));
  EXPECT_EQ(verified->payload["result"]["app_order_id"], Value("game-4"));
  EXPECT_EQ(verified->payload["result"]["payment"], Value("0.99"));
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());
  EXPECT_TRUE(storedOrder(orderID).isAbsent());
}

// Two of the three records have a receipt worth sending. The game sees one progress message for
// the whole batch and then one outcome for each of these two.
TEST_F(VerificationTest, ReverifyingAllSendsOneProgressThenOneOutcomePerOrderWithAReceipt) {
  const std::string first = serverOrder("a");
  const std::string second = serverOrder("b");
  const std::string skipped = serverOrder("c");
  storeOrder(first, kForgedReceipt);
  storeOrder(second, kForgedReceipt);
  storeOrder(skipped, "0123456789");  // ten characters: not worth a request

  biz->dealFinishOrders("", "VERITY");
  ASSERT_TRUE(messages->waitFor(3103, 2));
  const std::vector<Message> all = messages->messages();
  // One 3105 and two 3103. A request for the third order would have added another outcome.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].type, 3105);
  EXPECT_EQ(all[0].payload,
            (Dictionary{{"step", 2}, {"msg", "正在对所有已支付未校验订单进行二次校验"}}));
  // The requests left together, so the skipped one would have been counted by now.
  EXPECT_EQ(simOrder(first)["verify_count"].integerValue(), 1);
  EXPECT_EQ(simOrder(second)["verify_count"].integerValue(), 1);
  EXPECT_EQ(simOrder(skipped)["verify_count"].integerValue(), 0);
  // Skipping is no failure: the record keeps its count of 0.
  EXPECT_EQ(failTimesOf(skipped), 0);
}

TEST_F(VerificationTest, ReverifyingOneOrderNamesIt) {
  const std::string orderID = serverOrder("game-5");
  storeOrder(orderID, kForgedReceipt);
  biz->dealFinishOrders(orderID, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103));
  const std::vector<Message> all = messages->messages();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].payload,
            (Dictionary{{"step", 2}, {"msg", "正在对订单：" + orderID + "，进行二次校验"}}));

  // An id that is not stored gets the progress message alone.
  biz->dealFinishOrders("SIM-unknown", "VERITY");
  // Gives a request that should not exist the time to be answered before the messages are
  // compared.
  drainAppStore();
  EXPECT_EQ(messages->types(), (std::vector<int64_t>{3105, 3103, 3105}));
}

// With nothing stored, the log line is the one trace of the call, so logging is on and the output
// is captured. The line is written before the call returns, and no wait is needed.
TEST_F(VerificationTest, AnEmptyStoreSendsNothingToTheGame) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  testing::internal::CaptureStdout();
  biz->dealFinishOrders("", "VERITY");
  const std::string log = testing::internal::GetCapturedStdout();
  ZQSDKInfoModel::singleton().setCanlog(false);
  EXPECT_NE(log.find("不存在未校验订单"), std::string::npos);
  EXPECT_TRUE(messages->messages().empty());
}

TEST_F(VerificationTest, DeleteForgetsTheOrderAndSendsNothing) {
  storeOrder("SIM50", kForgedReceipt);
  storeOrder("SIM51", kForgedReceipt);
  // Works on the store alone and at once: no pumping before the checks, and the neighbouring
  // record stays.
  biz->dealFinishOrders("SIM50", "DELETE");
  EXPECT_TRUE(storedOrder("SIM50").isAbsent());
  EXPECT_TRUE(storedOrder("SIM51").isRecord());
  EXPECT_TRUE(messages->messages().empty());
}

// Two orders are under way at once: an old one is verified again while a new one waits in the
// payment sheet. The old one's answer must not clear the state the new one still needs.
TEST_F(VerificationTest, AReverificationAnswerSparesThePurchaseInProgress) {
  const std::string old = serverOrder("old");
  storeOrder(old, kForgedReceipt);
  setSetting("appStoreSheet", "hold");
  const HandlerCalls::Call created = createOrder(gameOrder("new"));
  ASSERT_TRUE(created.success);
  const std::string current = created.result["result"]["order_id"].textOr();
  ASSERT_TRUE(messages->waitFor(3105, 2));  // purchasing, the sheet open

  // Covers the stored orders. The new purchase is not among them, since a record is stored only
  // after the payment.
  biz->dealFinishOrders("", "VERITY");
  ASSERT_TRUE(messages->waitFor(3103));
  EXPECT_EQ(ZQSDKInfoModel::singleton().info_orderID(), current);
  EXPECT_EQ(ZQSDKInfoModel::singleton().app_order_id(), "new");
  ASSERT_TRUE(ZQOrderModel::getLastOrder());
  EXPECT_EQ(ZQOrderModel::getLastOrder()->order_id(), current);

  const std::vector<platform::AppStoreTransaction> open =
      platform::AppStorePaymentQueue::defaultQueue().transactions();
  ASSERT_EQ(open.size(), 1u);
  // The purchase is completed to show that its state was not just present but still usable: the
  // summary names the new order.
  platform::AppStorePaymentQueue::defaultQueue().answerForTesting(
      open[0].transactionIdentifier, platform::AppStoreSheetAnswer{});
  const std::optional<Message> verified = messages->waitFor(3101);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->payload["result"]["sdk_order_id"], Value(current));
  EXPECT_EQ(verified->payload["result"]["app_order_id"], Value("new"));
}

// The store files records by order id, so one without it cannot be kept. It is sent all the same,
// and the pay server's refusal reaches the game.
TEST_F(VerificationTest, ARecordWithoutSdkOrderIdIsNotStoredButStillAnswered) {
  ZQOrderModel order;
  order.setReceiptData(kForgedReceipt);
  EXPECT_TRUE(biz->verifyAppleOrder(order));
  const std::optional<Message> failed = messages->waitFor(3103);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->payload["code"], Value(10001));
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());

  // An empty record has no receipt either, so there is nothing to send and the call returns false.
  EXPECT_FALSE(biz->verifyAppleOrder(ZQOrderModel()));
}

// The times end in 100, 300, none, 200 and 200. The list runs 300, 200, 200, 100, with the record
// without a time last. The two equal ones keep the order in which they were added.
TEST_F(VerificationTest, StoredOrdersAreListedNewestFirstWithoutReceipts) {
  storeOrder("SIM61", kForgedReceipt, "1700000100");
  storeOrder("SIM62", kForgedReceipt, "1700000300");
  ZQOrderModel noTime;
  noTime.setOrder_id("SIM63");
  ZQOrderModel::addUnFinishOrders(noTime);
  storeOrder("SIM64", kForgedReceipt, "1700000200");
  storeOrder("SIM65", kForgedReceipt, "1700000200");

  const platform::Array list = biz->getUnFinishOrders();
  std::vector<std::string> ids;
  for (const Value& order : list) {
    ids.push_back(order["order_id"].textOr());
    EXPECT_FALSE(order.dictionary()->contains("receiptData"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"SIM62", "SIM64", "SIM65", "SIM61", "SIM63"}));
  // The price of 1 is listed in millionths, as "1000000". Fields that were never set do not
  // appear.
  EXPECT_EQ(list[0], Value(Dictionary{{"payment", "1000000"},
                                      {"timeStamp", "1700000300"},
                                      {"order_id", "SIM62"}}));
}

// Five bodies that are valid JSON but no dictionary. Null, a number and a text are reported like a
// network failure, and the two lists give the game an empty payload. A code inside a list is not
// read as one.
TEST_F(VerificationTest, AnAnswerThatIsNoDictionaryIsNoVerdict) {
  const struct {
    const char* body;
    Dictionary payload;
  } cases[] = {{"null", {{"code", "-1"}, {"msg", "网络异常"}}},
               {"7", {{"code", "-1"}, {"msg", "网络异常"}}},
               {"\"text\"", {{"code", "-1"}, {"msg", "网络异常"}}},
               {"[]", {}},
               {"[{\"code\": 21003}]", {}}};
  // Each case has its own pay server base: /case/<index>.
  LocalHttpServer payServer([&](httplib::Server& s) {
    // The digits in the path choose the body. The table is declared before the server, so it
    // outlives the handler that refers to it.
    s.Post(R"(/case/(\d+)/api/recharge/notify/apple)",
           [&](const httplib::Request& req, httplib::Response& res) {
             res.set_content(cases[std::stoi(req.matches[1])].body, "application/json");
           });
  });
  const std::string orderID = serverOrder("game-9");
  // At 5 failures the next verdict would remove the record, so any of the five bodies taken for a
  // verdict would show at once.
  storeOrder(orderID, kForgedReceipt, "1700000000", 5);
  size_t answers = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.body);
    // Moves the pay server's base for this round: index 0 gives /case/0/api/recharge/notify/apple.
    ZQPhpHeartbeat::shareInstance().setO_payUrl(payServer.url("/case/" + std::to_string(i)));
    biz->dealFinishOrders(orderID, "VERITY");
    const std::optional<Message> failed = messages->waitFor(3103, ++answers);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->payload, c.payload);
    EXPECT_EQ(failTimesOf(orderID), 5);  // one verdict more would drop it
  }
}

TEST_F(VerificationTest, AnOrderUnderVerificationIsNotSentAgainAndReachesTheGameOnce) {
  // A paid order left stored: its verification got no answer.
  sim.armFault({{"path", kVerifyPath}, {"mode", "no_body"}});
  const HandlerCalls::Call created = createOrder(gameOrder("game-10"));
  ASSERT_TRUE(created.success);
  const std::string orderID = created.result["result"]["order_id"].textOr();
  ASSERT_TRUE(messages->waitFor(3103));

  // The delay keeps the first request unanswered while the next two calls arrive.
  sim.armFault({{"path", kVerifyPath}, {"mode", "delay"}, {"delay_ms", 300}});
  biz->dealFinishOrders("", "VERITY");
  biz->dealFinishOrders(orderID, "VERITY");
  biz->dealFinishOrders("", "VERITY");
  ASSERT_TRUE(messages->waitFor(3101));
  // A second outcome for the same order would come after the first, so it gets time to show before
  // the count.
  drainAppStore();
  const std::vector<int64_t> types = messages->types();
  EXPECT_EQ(std::count(types.begin(), types.end(), 3101), 1);
  // The earlier attempt, which got no body back, is not in the simulator's count either.
  EXPECT_EQ(simOrder(orderID)["verify_count"].integerValue(), 1);  // one request for the three
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());

  // Once answered, the order may be verified again (here it is no longer stored).
  biz->dealFinishOrders(orderID, "VERITY");
  drainAppStore();
  EXPECT_EQ(simOrder(orderID)["verify_count"].integerValue(), 1);
}

// Three rounds with the same old order, which is refused in each. Three failures are below the
// limit of six, so the record stays stored throughout.
TEST_F(VerificationTest, AnAnswerLeavesAnotherOrdersStateAndSnapshotAlone) {
  const std::string old = serverOrder("old");
  storeOrder(old, kForgedReceipt);
  // Being created, and idle with another order's snapshot: the answer for `old` touches neither.
  ZQOrderModel snapshot;
  snapshot.setOrder_id("SO0000000000000999");
  snapshot.setApp_order_id("waiting");
  ZQOrderModel::saveLastOrder(snapshot);
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  // The marker is not an order id, so it cannot match the answered order, and the order being
  // created keeps its state.
  info.setInfo_orderID("order获取中");
  info.setApp_order_id("new");
  biz->dealFinishOrders(old, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103));
  EXPECT_EQ(info.info_orderID(), "order获取中");
  EXPECT_EQ(info.app_order_id(), "new");
  EXPECT_EQ(ZQOrderModel::getLastOrder(), snapshot);

  // With an idle state the snapshot must still be compared by its order id before it is emptied.
  info.setInfo_orderID("");
  biz->dealFinishOrders(old, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103, 2));
  EXPECT_EQ(ZQOrderModel::getLastOrder(), snapshot);

  // The snapshot of the answered order is emptied.
  snapshot.setOrder_id(old);
  ZQOrderModel::saveLastOrder(snapshot);
  biz->dealFinishOrders(old, "VERITY");
  ASSERT_TRUE(messages->waitFor(3103, 3));
  EXPECT_EQ(ZQOrderModel::getLastOrder(), ZQOrderModel());
}

TEST_F(VerificationTest, ASubscriptionWithoutGameOrderIdSendsNone) {
  // Without an answer the record stays in the store, where the test can inspect it.
  sim.armFault({{"path", kVerifyPath}, {"mode", "no_body"}});
  Dictionary subscription = gameOrder();
  subscription.erase("app_order_id");
  const HandlerCalls::Call created = createOrder(subscription, true);
  ASSERT_TRUE(created.success);
  const std::string orderID = created.result["result"]["order_id"].textOr();
  ASSERT_TRUE(messages->waitFor(3103));
  const std::optional<ZQOrderModel> stored = ZQOrderModel::fromValue(storedOrder(orderID));
  ASSERT_TRUE(stored);
  // The field is absent and not an empty text, and so the key is missing from the record's
  // dictionary too. A cancel message, by contrast, carries the key with an empty text.
  EXPECT_FALSE(stored->app_order_id());
  EXPECT_FALSE(stored->getDic().contains("app_order_id"));
}

}  // namespace
}  // namespace paytest
