// Purchases that span launches, each launch a process of its own on the same device folder: a
// transaction left open when the app quit, and the failure count of a stored order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/appstore/AppStorePaymentQueue.h"
#include "platform/appstore/AppStoreTransactionStore.h"
#include "platform/codec/Json.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/pay/ZQOrderModel.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/Pump.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::Dictionary;
using platform::Value;

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

size_t outcomeCount(const std::vector<Message>& messages) {
  size_t count = 0;
  for (const Message& message : messages) count += message.type != 3105 ? 1 : 0;
  return count;
}

// One launch of the app, run by PayTest::runLaunch() in a process of its own; skipped when run
// with the other cases. The settings come from PAY_LAUNCH_* environment variables.
TEST(PayLaunch, OneLaunchOfTheApp) {
  const std::string device = environmentText("PAY_LAUNCH_DEVICE");
  if (device.empty()) GTEST_SKIP() << "run by the restart cases in a process of its own";

  platform::ManualClock clock;
  platform::ScopedClockOverride clockOverride(clock);
  platform::MainLoop::main().bindToCurrentThread();
  platform::Device& simulated = platform::Device::open(device);
  platform::Bundle::setMainPathForTesting(environmentText("PAY_LAUNCH_BUNDLE"));
  simulated.setSettingForTesting("appStoreKey", environmentText("PAY_LAUNCH_STORE_KEY"));
  simulated.setSettingForTesting("appStoreSheet", environmentText("PAY_LAUNCH_SHEET"));
  // The facade's start-up makes the purchase component, which observes the App Store at once.
  ZQPublicSDK& sdk = ZQPublicSDK::singleton();
  const std::string server = environmentText("PAY_LAUNCH_SERVER");
  ZQPhpHeartbeat& servers = ZQPhpHeartbeat::shareInstance();
  servers.setO_loginUrl(server);
  servers.setO_payUrl(server);
  servers.setO_traceUrl(server);
  auto recorder = std::make_shared<MessageRecorder>();
  sdk.setDelegate(recorder);

  {
    if (environmentText("PAY_LAUNCH_REVERIFY") == "1") sdk.dealUnFinishOrders("", "VERITY");
    const size_t outcomes = std::stoul(environmentText("PAY_LAUNCH_OUTCOMES"));
    EXPECT_TRUE(pumpUntil([&] { return outcomeCount(recorder->messages()) >= outcomes; }));
    // The App Store's last callbacks (the finish of a purchase) run out before the quit.
    drainAppStore();
    sdk.setAppleBiz(nullptr);
  }

  std::ofstream output(environmentText("PAY_LAUNCH_OUTPUT"), std::ios::trunc);
  for (const Message& message : recorder->messages()) {
    output << platform::json::writeCompact(Dictionary{{"type", message.type},
                                                      {"payload", message.payload}})
                  .value_or("{}")
           << "\n";
  }
  sdk.setDelegate(nullptr);
}

class PayRestartTest : public PayTest {};

TEST_F(PayRestartTest, TransactionLeftOpenIsVerifiedAtTheNextLaunch) {
  setSetting("appStoreSheet", "hold");
  ASSERT_TRUE(createOrder(gameOrder("game-7")).success);
  ASSERT_TRUE(messages->waitFor(3105, 2));  // step 0, then purchasing
  const std::optional<ZQOrderModel> snapshot = ZQOrderModel::getLastOrder();
  ASSERT_TRUE(snapshot);
  const std::string orderID = snapshot->order_id().value_or("");
  // The app quits with the payment sheet open.
  quit();
  drainAppStore();

  const std::optional<std::vector<Message>> launch = runLaunch(1, false);
  ASSERT_TRUE(launch);
  ASSERT_FALSE(launch->empty());
  const Message& outcome = launch->back();
  EXPECT_EQ(outcome.type, 3101);
  const Value& summary = outcome.payload["result"];
  EXPECT_EQ(summary["sdk_order_id"], Value(orderID));
  EXPECT_EQ(summary["app_order_id"], Value("game-7"));
  EXPECT_EQ(summary["payment"], Value("0.99"));
  EXPECT_EQ(summary["payment_code"], Value("USD"));
  EXPECT_EQ(summary["userID"], Value(userID));
  EXPECT_EQ(simOrder(orderID)["verified"].boolValue(), true);
  EXPECT_EQ(simOrder(orderID)["transaction_id"], summary["order_id"]);
  EXPECT_TRUE(
      platform::AppStoreTransactionStore(testDevice.deviceFolder()).load().entries.empty());
}

TEST_F(PayRestartTest, APurchaseWhoseRecordCannotBeCommittedStaysUnfinishedForTheNextLaunch) {
  setSetting("appStoreSheet", "hold");
  ASSERT_TRUE(createOrder(gameOrder("game-8")).success);
  ASSERT_TRUE(messages->waitFor(3105, 2));  // step 0, then purchasing
  const std::string orderID = ZQOrderModel::getLastOrder()->order_id().value_or("");
  platform::AppStorePaymentQueue& queue = platform::AppStorePaymentQueue::defaultQueue();
  ASSERT_EQ(queue.transactions().size(), 1u);

  // The disk is full when the payment completes.
  platform::KeyValueStore::failWritesForTesting(true);
  queue.answerForTesting(queue.transactions()[0].transactionIdentifier,
                         platform::AppStoreSheetAnswer{});
  drainAppStore();
  platform::KeyValueStore::failWritesForTesting(false);
  ASSERT_EQ(queue.transactions().size(), 1u);
  EXPECT_EQ(queue.transactions()[0].transactionState,
            platform::AppStoreTransactionState::kPurchased);
  EXPECT_EQ(simOrder(orderID)["verify_count"].integerValue(), 0);
  EXPECT_TRUE(storedOrder(orderID).isAbsent());
  EXPECT_EQ(ZQSDKInfoModel::singleton().info_orderID(), "");  // a new order may be placed
  quit();
  drainAppStore();

  const std::optional<std::vector<Message>> launch = runLaunch(1, false);
  ASSERT_TRUE(launch);
  ASSERT_FALSE(launch->empty());
  EXPECT_EQ(launch->back().type, 3101);
  EXPECT_EQ(launch->back().payload["result"]["sdk_order_id"], Value(orderID));
  EXPECT_EQ(launch->back().payload["result"]["app_order_id"], Value("game-8"));
  EXPECT_TRUE(simOrder(orderID)["verified"].boolValue());
  EXPECT_TRUE(
      platform::AppStoreTransactionStore(testDevice.deviceFolder()).load().entries.empty());
}

TEST_F(PayRestartTest, FailureCountSurvivesRestartsUntilTheSixthVerdict) {
  // Every verification of this case is refused by the pay server.
  sim.armFault({{"path", kVerifyPath}, {"mode", "code"}, {"code", 21002}, {"count", 100}});
  const HandlerCalls::Call created = createOrder(gameOrder());
  ASSERT_TRUE(created.success);
  const std::string orderID = created.result["result"]["order_id"].textOr();
  ASSERT_TRUE(messages->waitFor(3103));
  ASSERT_EQ(storedOrder(orderID).record()->fields["failTimes"], Value(1));
  quit();

  for (int failures = 2; failures <= 5; ++failures) {
    SCOPED_TRACE(failures);
    const std::optional<std::vector<Message>> launch = runLaunch(1, true);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->back().type, 3103);
    ASSERT_TRUE(storedOrder(orderID).isRecord());
    EXPECT_EQ(storedOrder(orderID).record()->fields["failTimes"], Value(failures));
  }
  // A launch without network counts nothing.
  sim.armFault({{"path", kVerifyPath}, {"mode", "drop"}, {"count", 2}});
  const std::optional<std::vector<Message>> offline = runLaunch(1, true);
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->back().payload["msg"], Value("网络异常"));
  EXPECT_EQ(storedOrder(orderID).record()->fields["failTimes"], Value(5));

  sim.armFault({{"path", kVerifyPath}, {"mode", "code"}, {"code", 21002}, {"count", 100}});
  const std::optional<std::vector<Message>> sixth = runLaunch(1, true);
  ASSERT_TRUE(sixth);
  EXPECT_EQ(sixth->back().type, 3103);
  EXPECT_TRUE(storedOrder(orderID).isAbsent());

  // With nothing stored, a launch's re-verification sends nothing.
  const std::optional<std::vector<Message>> empty = runLaunch(0, true);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace paytest
