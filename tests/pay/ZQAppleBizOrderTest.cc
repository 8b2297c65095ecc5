// Order creation: the local refusals, the busy test and the pay server's answer.

#include <gtest/gtest.h>

#include <string>

#include "platform/appstore/AppStorePaymentQueue.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::Dictionary;
using platform::Value;

// Checks how an order request is accepted or refused, and what it leaves behind. The cases hand an
// order to the purchase component and compare the handler's answer with the order state, the
// simulator's orders and the messages to the game. The order state is empty when idle, holds a
// marker text while an order is being created, and then holds the order's id until the purchase
// ends. An accepted order goes straight on to its payment, so a case that creates several must
// wait for one outcome before it sends the next.
class OrderCreationTest : public PayTest {
 protected:
  // Read afresh from the singleton on each call, so it shows the state at the moment of the check.
  std::string state() const { return ZQSDKInfoModel::singleton().info_orderID(); }
};

// Seven keys against four spoilers give 28 refusals. The checks after the loops show that none of
// them reached the pay server or sent the game a message.
TEST_F(OrderCreationTest, ARequiredKeyThatIsMissingNullOrNoTextOrNumberIsRefusedWith1) {
  const char* keys[] = {"server_id", "role_id", "extension", "pay_type",
                        "sdk_pay_id", "product_id", "app_order_id"};
  // The absent value stands for a key that is left out. The other three are present, but are
  // neither text nor number.
  const Value spoilers[] = {Value(), Value::null(), Value(Dictionary{{"a", 1}}),
                            Value(platform::Array{})};
  for (const char* key : keys) {
    for (const Value& spoiler : spoilers) {
      SCOPED_TRACE(std::string(key) + " " + spoiler.describe());
      Dictionary order = gameOrder();
      // The key goes first, so that the absent spoiler leaves it out while the others put a bad
      // value in its place.
      order.erase(key);
      if (!spoiler.isAbsent()) order.set(key, spoiler);
      const HandlerCalls::Call call = createOrder(order);
      EXPECT_FALSE(call.success);
      // The code of a local refusal is the text "1", while the pay server's codes are numbers such
      // as 200.
      EXPECT_EQ(call.result, (Dictionary{{"code", "1"},
                                         {"msg", "订单创建失败 " + std::string(key) + "的值不能为空"}}));
      // A refusal that left the state set would make the next order look like a second one and be
      // refused as busy.
      EXPECT_EQ(state(), "");
    }
  }
  EXPECT_TRUE(sim.orders().empty());
  EXPECT_TRUE(messages->messages().empty());
}

// Both keys are missing, but role_id is tested before product_id and is the one named. They are
// erased the other way round, so the answer cannot follow the order of erasing.
TEST_F(OrderCreationTest, KeysAreTestedInTheirOrder) {
  Dictionary order = gameOrder();
  order.erase("product_id");
  order.erase("role_id");
  EXPECT_EQ(createOrder(order).result["msg"], Value("订单创建失败 role_id的值不能为空"));
}

TEST_F(OrderCreationTest, AnOrderWithoutCallbackIsRefusedWith2) {
  Dictionary order = gameOrder();
  // The game order carries callback_url and no callback_id, so erasing it leaves neither.
  order.erase("callback_url");
  const HandlerCalls::Call call = createOrder(order);
  EXPECT_FALSE(call.success);
  EXPECT_EQ(call.result, (Dictionary{{"code", "2"},
                                     {"msg", "订单创建失败 ‘callback_id’和’callback_url‘至少得传一个"}}));
  EXPECT_EQ(state(), "");
  EXPECT_TRUE(sim.orders().empty());
}

TEST_F(OrderCreationTest, EmptyTextsNumbersAnyCallbackAndSubscriptionsWithoutGameOrderPass) {
  struct Case {
    const char* name;
    Dictionary order;
    bool subscribe;
  };
  Dictionary emptyExtension = gameOrder("g-1");
  emptyExtension.set("extension", "");
  Dictionary numericRole = gameOrder("g-2");
  numericRole.set("role_id", 4711);
  Dictionary callbackId = gameOrder("g-3");
  callbackId.erase("callback_url");
  callbackId.set("callback_id", "cb-1");
  Dictionary subscription = gameOrder();
  subscription.erase("app_order_id");
  // Signed and sent as the same text, so the pay server's signature check passes.
  Dictionary nullCallback = gameOrder("g-5");
  nullCallback.erase("callback_url");
  nullCallback.set("callback_id", Value::null());
  const Case cases[] = {{"empty extension", emptyExtension, false},
                        {"numeric role", numericRole, false},
                        {"callback_id only", callbackId, false},
                        {"subscription", subscription, true},
                        {"null callback_id", nullCallback, false}};
  // The recorder keeps the messages of earlier rounds, so round n waits for the n-th 3101.
  size_t verified = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandlerCalls::Call call = createOrder(c.order, c.subscribe);
    EXPECT_TRUE(call.success);
    EXPECT_EQ(call.result["code"], Value(200));
    // Each purchase runs to its end before the next may start.
    EXPECT_TRUE(messages->waitFor(3101, ++verified));
  }
  const platform::Array orders = sim.orders();
  ASSERT_EQ(orders.size(), 5u);
  // The orders stand in the order of the cases, so index 1 is the numeric role: 4711 went in as a
  // number and arrived as text.
  EXPECT_EQ(orders[1]["params"]["role_id"], Value("4711"));
  EXPECT_EQ(orders[3]["kind"], Value("subscription"));
  EXPECT_EQ(orders[4]["params"]["callback_id"], Value("<null>"));
}

TEST_F(OrderCreationTest, ASecondOrderIsRefusedWith3WhileOneIsCreatingOrPaying) {
  // The held sheet gives no answer of its own, which keeps the purchase open until the test
  // answers it.
  setSetting("appStoreSheet", "hold");
  HandlerCalls first;
  // Called on the component directly, because createOrder would wait for the answer and the
  // creating stage would be over before the second order.
  biz->createOrderWithDic(gameOrder("first"), false, first.handler());
  // The marker is set before the call returns, so a second order is refused even before the first
  // request is answered.
  EXPECT_EQ(state(), "order获取中");
  const HandlerCalls::Call whileCreating = createOrder(gameOrder("second"));
  EXPECT_FALSE(whileCreating.success);
  EXPECT_EQ(whileCreating.result,
            (Dictionary{{"code", "3"}, {"msg", "还有订单正在处理中，请勿重复操作"}}));

  ASSERT_TRUE(first.waitFor());
  EXPECT_TRUE(first.last().success);
  ASSERT_TRUE(messages->waitFor(3105, 2));  // purchasing, the sheet held open
  const std::string orderID = first.last().result["result"]["order_id"].textOr();
  EXPECT_EQ(state(), orderID);
  EXPECT_FALSE(createOrder(gameOrder("third")).success);
  EXPECT_EQ(state(), orderID);

  // The first purchase goes on untouched.
  const std::vector<platform::AppStoreTransaction> open =
      platform::AppStorePaymentQueue::defaultQueue().transactions();
  // One open transaction shows that the refused orders added no payment.
  ASSERT_EQ(open.size(), 1u);
  // A default answer buys, as the 3101 that follows shows.
  platform::AppStorePaymentQueue::defaultQueue().answerForTesting(
      open[0].transactionIdentifier, platform::AppStoreSheetAnswer{});
  const std::optional<Message> verified = messages->waitFor(3101);
  ASSERT_TRUE(verified);
  EXPECT_EQ(verified->payload["result"]["app_order_id"], Value("first"));
  EXPECT_EQ(sim.orders().size(), 1u);
}

TEST_F(OrderCreationTest, AFailedCreationAnswersTheServersWordsAndStartsNoPayment) {
  Dictionary unknown = gameOrder();
  unknown.set("product_id", "no-such-product");
  const HandlerCalls::Call refused = createOrder(unknown);
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.result["code"], Value(20001));

  // The fault is armed for two requests, so a repeated attempt would be dropped as well.
  // clearFaults takes away whatever is left of it.
  sim.armFault({{"path", "/api/recharge/create"}, {"mode", "drop"}, {"count", 2}});
  const HandlerCalls::Call offline = createOrder(gameOrder());
  EXPECT_FALSE(offline.success);
  EXPECT_EQ(offline.result, (Dictionary{{"code", "-1"}, {"msg", "网络异常"}}));
  clearFaults();

  EXPECT_EQ(state(), "");
  // A payment would show itself only later, so its callbacks get time to run before the test looks
  // for none.
  drainAppStore();
  EXPECT_TRUE(messages->messages().empty());
  EXPECT_TRUE(platform::AppStorePaymentQueue::defaultQueue().transactions().empty());
  // A new order may be created at once.
  EXPECT_TRUE(createOrder(gameOrder()).success);
}

TEST_F(OrderCreationTest, CreationIsReportedWithTheOrderAndTheFlattenedAnswer) {
  ASSERT_TRUE(createOrder(gameOrder("game-42")).success);
  // Serves as the wait here: the reports are sent apart from the purchase, and the returned steps
  // are not needed.
  stepsUntil(10203);
  std::string creation;
  std::string created;
  for (const Value& report : sim.traces(kStepPath)) {
    const Value& params = report["params"];
    if (params["step"].integerValue() == 10202) creation = params["extend"].textOr();
    if (params["step"].integerValue() == 10203) created = params["extend"].textOr();
  }
  EXPECT_NE(creation.find("game-42"), std::string::npos) << creation;
  // The flattened answer: the entries of "result" lifted to the top.
  EXPECT_NE(created.find("sku_id"), std::string::npos) << created;
  // Searched with its quotes, so that the key is meant and not the bare word inside some value.
  EXPECT_EQ(created.find("\"result\""), std::string::npos) << created;
  // Lets the payment that followed the creation end before the fixture is torn down.
  EXPECT_TRUE(messages->waitFor(3101));
}

}  // namespace
}  // namespace paytest
