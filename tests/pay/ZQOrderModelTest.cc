// The order record, its keyed coding and the two stores kept of records in the cache.

#include "sdk/pay/ZQOrderModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/KeyValueStore.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::Decimal;
using platform::Dictionary;
using platform::Value;

// Gives all ten coded fields a value, so a field lost or swapped on the way through the cache
// shows up as a mismatch. The fail count is 3 rather than 0 because 0 is what an unset count reads
// as. Several tests rely on these exact values, such as the 12 characters of the receipt text.
ZQOrderModel fullOrder(const std::string& orderID = "SIM1") {
  ZQOrderModel order;
  order.setUserID("100001");
  order.setTimeStamp("1700000000");
  order.setOrder_id(orderID);
  order.setReceiptData("cmVjZWlwdA==");
  order.setPaymentPrice(*Decimal::parse("4.99"));
  order.setPayment_code("USD");
  order.setFailTimes(3);
  order.setTranction_id("1000000000000001");
  order.setProductIdentifier(kGems300);
  order.setApp_order_id("game-1");
  return order;
}

// The order stores and the purchase state are reached through static calls and a singleton, so
// they outlive a test object. The reset therefore runs on both sides of a test. testDevice is a
// member, so it is built before the constructor body and destroyed after the destructor body, and
// both resets run while it exists.
class OrderModelTest : public ManualClockTest {
 protected:
  OrderModelTest() { resetPurchaseProcessState(); }
  ~OrderModelTest() override { resetPurchaseProcessState(); }

  // What a fresh process reads under `key`.
  Value cached(const std::string& key) const {
    // Opens a new store on the cache's path at each call, so the answer comes from what was
    // written there and not from a copy held in memory. Tests use it to prove that a write went
    // through. A key without a value gives an absent Value.
    return platform::KeyValueStore(ZQCache::getYY()->path()).get(key);
  }

  TestDevice testDevice;
};

// --- The record ------------------------------------------------------------------------------

TEST_F(OrderModelTest, PaymentIsThePriceInMillionthsWithoutDecimalPoint) {
  // The price is multiplied by 1,000,000 and written as a whole number: 0.99 gives 990000 and
  // 0.000001 gives 1, the smallest step that still shows. Prices are parsed from text, so no
  // binary rounding of 4.99 enters.
  const struct {
    const char* price;
    const char* payment;
  } cases[] = {{"0.99", "990000"}, {"120", "120000000"}, {"4.99", "4990000"},
               {"0.000001", "1"}, {"14.99", "14990000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    ZQOrderModel order;
    order.setPaymentPrice(*Decimal::parse(c.price));
    EXPECT_EQ(order.getDic()["payment"], Value(c.payment));
  }
}

TEST_F(OrderModelTest, VerificationDictionaryLeavesOutWhatIsNone) {
  // The order has a fail count of 3, yet the expected dictionary has nine keys and no failTimes:
  // the count belongs to the stored record, not to what is sent for verification.
  EXPECT_EQ(fullOrder().getDic(),
            (Dictionary{{"payment", "4990000"},
                        {"userID", "100001"},
                        {"timeStamp", "1700000000"},
                        {"order_id", "SIM1"},
                        {"payment_code", "USD"},
                        {"receiptData", "cmVjZWlwdA=="},
                        {"tranction_id", "1000000000000001"},
                        {"productIdentifier", kGems300},
                        {"app_order_id", "game-1"}}));
  // Unset and empty differ: the receipt set to "" stays in the dictionary, while fields that were
  // not set have no key.
  ZQOrderModel partial;
  partial.setOrder_id("SIM2");
  partial.setReceiptData("");
  EXPECT_EQ(partial.getDic(), (Dictionary{{"order_id", "SIM2"}, {"receiptData", ""}}));
  EXPECT_TRUE(ZQOrderModel().getDic().empty());
}

TEST_F(OrderModelTest, CreatedFromThePurchaseStateAtTheCurrentSecond) {
  // The fraction .75 must be cut off, not rounded: the time stamp expected below is 1700000123,
  // not 1700000124.
  clock_.setNow(1700000123.75);
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  // The receipt is the one argument of creatWithReceipt; the other fields come from this singleton
  // or the clock, so the state has to be filled before the call.
  state.setUserID("100007");
  state.setInfo_orderID("SIM9");
  state.setPaymentPrice(*Decimal::parse("0.99"));
  state.setPaymentCode("JPY");
  state.setTranction_id("1000000000000009");
  state.setProductIdentifier(kGems60);
  state.setApp_order_id("game-9");

  const ZQOrderModel order = ZQOrderModel::creatWithReceipt("UkVDRUlQVA==");
  EXPECT_EQ(order.getDic(), (Dictionary{{"payment", "990000"},
                                        {"userID", "100007"},
                                        {"timeStamp", "1700000123"},
                                        {"order_id", "SIM9"},
                                        {"payment_code", "JPY"},
                                        {"receiptData", "UkVDRUlQVA=="},
                                        {"tranction_id", "1000000000000009"},
                                        {"productIdentifier", kGems60},
                                        {"app_order_id", "game-9"}}));
  EXPECT_EQ(order.failTimes(), 0);
  // A missing receipt drops its key, in contrast to an empty text, which would keep it.
  EXPECT_FALSE(ZQOrderModel::creatWithReceipt(std::nullopt).getDic().contains("receiptData"));
}

TEST_F(OrderModelTest, CreatedFromADictionaryWithoutPriceCurrencyOrCount) {
  // The dictionary carries payment and payment_code, and failTimes is added by hand, so the checks
  // below show that creatWithDic passes over keys that are present. A price in millionths is thus
  // not mistaken for a price.
  Dictionary dic = fullOrder().getDic();
  dic.set("failTimes", 4);
  // A number where text is expected is turned into text here, 77 into "77". The keyed decoder is
  // stricter and stops at a number in a text field.
  dic.set("app_order_id", 77);
  const ZQOrderModel order = ZQOrderModel::creatWithDic(dic);
  EXPECT_EQ(order.order_id(), "SIM1");
  EXPECT_EQ(order.receiptData(), "cmVjZWlwdA==");
  EXPECT_EQ(order.app_order_id(), "77");
  EXPECT_FALSE(order.paymentPrice());
  EXPECT_FALSE(order.payment_code());
  EXPECT_EQ(order.failTimes(), 0);
  // A value of another kind gives an empty order instead of a failure, so a caller cannot tell it
  // from an empty dictionary by the result.
  EXPECT_EQ(ZQOrderModel::creatWithDic(Value("not a dictionary")), ZQOrderModel());
}

TEST_F(OrderModelTest, EqualWhenTheSdkOrderIdsAre) {
  ZQOrderModel other = fullOrder("SIM1");
  other.setReceiptData("different");
  EXPECT_TRUE(fullOrder("SIM1").isEqual(other));
  EXPECT_FALSE(fullOrder("SIM1").isEqual(fullOrder("SIM2")));
  // Two orders without an id are not the same order for isEqual, although operator== holds for two
  // empty orders, as the previous test relies on. The two comparisons are not interchangeable.
  EXPECT_FALSE(ZQOrderModel().isEqual(ZQOrderModel()));
  EXPECT_FALSE(ZQOrderModel().isEqual(fullOrder()));
}

TEST_F(OrderModelTest, DescriptionNamesAddressOrderTimeAndReceiptLength) {
  // The length counts the characters of the receipt text as held, padding included, which makes
  // 12. The regular expression must match the whole description, so the receipt itself cannot
  // appear in it.
  EXPECT_THAT(fullOrder().description(),
              testing::MatchesRegex(
                  "ZQOrderModel:0x[0-9a-f]+ order_id:SIM1 timeStamp:1700000000 length:12"));
  EXPECT_THAT(ZQOrderModel().description(),
              testing::EndsWith("order_id:(null) timeStamp:(null) length:0"));
}

// --- Keyed coding ----------------------------------------------------------------------------

TEST_F(OrderModelTest, CodingWritesTheTenKeysInOrderAndComesBackEqualAfterARestart) {
  // Keys are compared as a vector, so their order counts as well. That order matters on reading,
  // since a bad field cuts off those after it.
  const platform::Record record = fullOrder().encodeWithCoder();
  EXPECT_EQ(record.className, "ZQOrderModel");
  EXPECT_EQ(record.fields.keys(),
            (std::vector<std::string>{"userID", "timeStamp", "order_id", "receiptData", "payment",
                                      "payment_code", "failTimes", "tranction_id",
                                      "productIdentifier", "app_order_id"}));
  // In the record, payment is the decimal price 4.99, while getDic uses the same key for the text
  // "4990000". The two forms must not be mixed.
  EXPECT_EQ(record.fields["payment"], Value(*Decimal::parse("4.99")));
  EXPECT_EQ(record.fields["failTimes"], Value(3));

  ZQCache::saveData(record, "order");
  EXPECT_EQ(ZQOrderModel::fromValue(cached("order")), fullOrder());
}

TEST_F(OrderModelTest, NoneFieldsAreLeftOutAndMissingKeysDecodeAsNone) {
  // The fail count is a plain number without a none state, so it is written even for an empty
  // order, as 0.
  EXPECT_EQ(ZQOrderModel().encodeWithCoder().fields, (Dictionary{{"failTimes", 0}}));

  // A missing key does not stop the decoder: app_order_id comes after the three erased keys and is
  // still read.
  platform::Record record = fullOrder().encodeWithCoder();
  record.fields.erase("failTimes");
  record.fields.erase("receiptData");
  record.fields.erase("payment");
  const ZQOrderModel decoded = ZQOrderModel::initWithCoder(record);
  EXPECT_EQ(decoded.failTimes(), 0);
  EXPECT_FALSE(decoded.receiptData());
  EXPECT_FALSE(decoded.paymentPrice());
  EXPECT_EQ(decoded.order_id(), "SIM1");
  EXPECT_EQ(decoded.app_order_id(), "game-1");
}

TEST_F(OrderModelTest, AFieldOfTheWrongKindStopsDecodingAndKeepsWhatWasRead) {
  // Logging is switched on before decoding because the failure is checked through the printed
  // message. It is switched off again before the expectations, so the setting is restored even
  // when one of them fails.
  ZQSDKInfoModel::singleton().setCanlog(true);
  platform::Record record = fullOrder().encodeWithCoder();
  // receiptData is the fourth key. The three before it keep their values, while payment and
  // app_order_id come later and stay none although their own values are valid.
  record.fields.set("receiptData", 42);
  testing::internal::CaptureStdout();
  const ZQOrderModel decoded = ZQOrderModel::initWithCoder(record);
  const std::string log = testing::internal::GetCapturedStdout();
  ZQSDKInfoModel::singleton().setCanlog(false);

  EXPECT_THAT(log, testing::HasSubstr("订单信息解档失败-->"));
  EXPECT_EQ(decoded.userID(), "100001");
  EXPECT_EQ(decoded.order_id(), "SIM1");
  EXPECT_FALSE(decoded.receiptData());
  EXPECT_FALSE(decoded.paymentPrice());
  EXPECT_FALSE(decoded.app_order_id());
}

TEST_F(OrderModelTest, OnlyRecordsOfThisClassAreOrders) {
  // The class name alone decides here, since the fields are those of a real order. A plain
  // dictionary is refused too; creatWithDic is the way in for those.
  platform::Record other = fullOrder().encodeWithCoder();
  other.className = "SomethingElse";
  EXPECT_FALSE(ZQOrderModel::fromValue(other));
  EXPECT_FALSE(ZQOrderModel::fromValue(fullOrder().getDic()));
  EXPECT_FALSE(ZQOrderModel::fromValue(Value()));
}

// --- The unverified-order store --------------------------------------------------------------

TEST_F(OrderModelTest, StoredOrdersReachTheCacheAtOnceAndAReplacementKeepsOneEntry) {
  // The second add uses the same id and replaces the first, so the count of 4 is what remains.
  // Reading through cached() without any further save shows that adding writes straight away.
  ZQOrderModel::addUnFinishOrders(fullOrder("SIM1"));
  ZQOrderModel again = fullOrder("SIM1");
  again.setFailTimes(4);
  ZQOrderModel::addUnFinishOrders(again);
  ZQOrderModel::addUnFinishOrders(fullOrder("SIM2"));

  const Value stored = cached(kUnverifiedOrdersKey);
  ASSERT_TRUE(stored.isDictionary());
  EXPECT_EQ(stored.dictionary()->keys(), (std::vector<std::string>{"SIM1", "SIM2"}));
  EXPECT_EQ(ZQOrderModel::fromValue(stored["SIM1"]), again);
  EXPECT_EQ(ZQOrderModel::getUnVerifyOrders().size(), 2u);
}

TEST_F(OrderModelTest, OrdersWithoutSdkOrderIdAreKeptByTheirTransactionOrNeverStored) {
  // None, empty and blank ids are treated alike. The transaction id is cleared too, because the
  // order would otherwise be accepted under that id.
  for (const std::optional<std::string>& id :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(" \t ")}) {
    ZQOrderModel order = fullOrder();
    order.setOrder_id(id);
    order.setTranction_id(std::nullopt);
    EXPECT_FALSE(ZQOrderModel::addUnFinishOrders(order));
  }
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());
  // Absent, not an empty dictionary: a refused order does not cause a write.
  EXPECT_TRUE(cached(kUnverifiedOrdersKey).isAbsent());

  // A paid transaction whose order is unknown waits under its transaction id.
  ZQOrderModel paid = fullOrder();
  // The transaction id serves as the key only; the record read back still equals the original,
  // with no order id filled in.
  paid.setOrder_id(std::nullopt);
  paid.setTranction_id("1000000000000077");
  EXPECT_TRUE(ZQOrderModel::addUnFinishOrders(paid));
  EXPECT_EQ(ZQOrderModel::getUnVerifyOrders().keys(), std::vector<std::string>{"1000000000000077"});
  EXPECT_EQ(ZQOrderModel::unFinishOrderForTransaction("1000000000000077"), paid);
}

TEST_F(OrderModelTest, DictionariesAreStoredAsRecordsAndOtherValuesIgnored) {
  // fromValue refuses plain dictionaries, so reading SIM3 back proves that it was converted to a
  // record. Its price, currency and count are lost in that step, which is why its receipt is
  // compared and not the whole order, as for SIM4.
  ZQOrderModel::addUnFinishOrders(Value(fullOrder("SIM3").getDic()));
  ZQOrderModel::addUnFinishOrders(Value(fullOrder("SIM4").encodeWithCoder()));
  ZQOrderModel::addUnFinishOrders(Value("SIM5"));
  const Dictionary stored = ZQOrderModel::getUnVerifyOrders();
  EXPECT_EQ(stored.keys(), (std::vector<std::string>{"SIM3", "SIM4"}));
  EXPECT_EQ(ZQOrderModel::fromValue(stored["SIM3"])->receiptData(), "cmVjZWlwdA==");
  EXPECT_EQ(ZQOrderModel::fromValue(stored["SIM4"]), fullOrder("SIM4"));
}

TEST_F(OrderModelTest, ThePaymentLedgerNotesTransactionsOfTheRecordsItHolds) {
  // The transaction starts as none, so the match below can come only from the note. The lookup
  // then succeeds with a product that does not fit, and fails for another transaction even though
  // the product fits: once noted, the transaction id decides.
  ZQOrderModel order = fullOrder("SO0000000000000005");
  order.setTranction_id(std::nullopt);
  EXPECT_FALSE(ZQOrderModel::addPaymentOrder(ZQOrderModel()));  // no order id
  ASSERT_TRUE(ZQOrderModel::addPaymentOrder(order));
  EXPECT_TRUE(ZQOrderModel::isPaymentOrder("SO0000000000000005"));
  EXPECT_TRUE(ZQOrderModel::notePaymentTransaction("SO0000000000000005", "1000000000000005"));
  const std::optional<ZQOrderModel> noted =
      ZQOrderModel::paymentOrderForTransaction("1000000000000005", "another.product");
  ASSERT_TRUE(noted);
  EXPECT_EQ(noted->order_id(), "SO0000000000000005");
  // A noted record stands only for its own transaction.
  EXPECT_FALSE(ZQOrderModel::paymentOrderForTransaction("1000000000000006",
                                                        order.productIdentifier().value_or("")));

  // Its transaction came back before the note: the note does not bring the record back.
  ZQOrderModel::removePaymentOrder("SO0000000000000005");
  EXPECT_FALSE(ZQOrderModel::notePaymentTransaction("SO0000000000000005", "1000000000000005"));
  EXPECT_FALSE(ZQOrderModel::isPaymentOrder("SO0000000000000005"));
}

TEST_F(OrderModelTest, RemovalWritesTheStoreAndNoneRemovesNothing) {
  ZQOrderModel::addUnFinishOrders(fullOrder("SIM1"));
  ZQOrderModel::addUnFinishOrders(fullOrder("SIM2"));
  // Neither none nor an unknown id may disturb the other entries; SIM2 has to be the one left.
  ZQOrderModel::removeUnFinishOrders(std::nullopt);
  ZQOrderModel::removeUnFinishOrders("SIM1");
  ZQOrderModel::removeUnFinishOrders("unknown");
  EXPECT_EQ(cached(kUnverifiedOrdersKey).dictionary()->keys(), std::vector<std::string>{"SIM2"});
}

TEST_F(OrderModelTest, TheStoreIsReadFromTheCacheOncePerProcess) {
  // Writes to the cache behind the store's back. The reset is needed so that the next call loads
  // from the cache; the entry that is not a record is dropped while its neighbour is kept.
  ZQCache::saveData(Dictionary{{"SIM1", fullOrder("SIM1").encodeWithCoder()},
                               {"junk", "not a record"}},
                    kUnverifiedOrdersKey);
  ZQOrderModel::resetForTesting();  // a new process
  EXPECT_EQ(ZQOrderModel::getUnVerifyOrders().keys(), std::vector<std::string>{"SIM1"});

  // Later cache changes by anyone else are not read again.
  ZQCache::saveData(Dictionary{}, kUnverifiedOrdersKey);
  EXPECT_EQ(ZQOrderModel::getUnVerifyOrders().keys(), std::vector<std::string>{"SIM1"});
}

TEST_F(OrderModelTest, ADamagedStoreReadsAsEmpty) {
  // A text in place of the dictionary must not fail the load; the store simply starts empty.
  ZQCache::saveData("not a dictionary", kUnverifiedOrdersKey);
  ZQOrderModel::resetForTesting();
  EXPECT_TRUE(ZQOrderModel::getUnVerifyOrders().empty());
}

// --- The snapshot and the purchase state -----------------------------------------------------

TEST_F(OrderModelTest, SnapshotIsReadFromTheCacheAtEachUse) {
  EXPECT_FALSE(ZQOrderModel::getLastOrder());
  ZQOrderModel::saveLastOrder(fullOrder("SIM8"));
  EXPECT_EQ(ZQOrderModel::fromValue(cached(kLastOrderKey)), fullOrder("SIM8"));
  // Written directly and without a reset, yet the next read sees it, unlike the unverified-order
  // store. An empty order still counts as a snapshot, distinct from the none returned before
  // anything was saved.
  ZQCache::saveData(ZQOrderModel().encodeWithCoder(), kLastOrderKey);
  EXPECT_EQ(ZQOrderModel::getLastOrder(), ZQOrderModel());
}

TEST_F(OrderModelTest, CleaningResetsThePurchaseStateButTheCurrencyCode) {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  state.setPaymentPrice(*Decimal::parse("4.99"));
  state.setPaymentCode("USD");
  state.setPay_receipt("receipt");
  state.setInfo_orderID("SIM1");
  state.setApp_order_id("game-1");
  state.setTranction_id("1000000000000001");
  state.setProductIdentifier(kGems300);
  state.setLastOrder(fullOrder().encodeWithCoder());

  ZQOrderModel::cleanFinishOrder();

  // The cleaned values differ in kind: the price becomes a decimal zero, the texts become empty
  // and the last order becomes absent. Code that tests for a purchase in progress has to check for
  // the matching one.
  EXPECT_EQ(state.paymentPrice(), Value(Decimal(0)));
  EXPECT_EQ(state.paymentCode(), Value("USD"));
  EXPECT_EQ(state.pay_receipt(), "");
  EXPECT_EQ(state.info_orderID(), "");
  EXPECT_EQ(state.app_order_id(), "");
  EXPECT_EQ(state.tranction_id(), "");
  EXPECT_EQ(state.productIdentifier(), "");
  EXPECT_TRUE(state.lastOrder().isAbsent());
}

}  // namespace
}  // namespace paytest
