#pragma once
// What the purchase tests share: a fresh device on the manual clock whose App Store signs
// receipts with the publisher simulator's key, the SDK's configuration and server bases pointed
// at the simulator, a logged-in player, the purchase state and stores as in a fresh process, and
// recorders for the messages and handler calls that come back.
// Not thread-safe, except for the recorders: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/support/HandlerCalls.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/TestDevice.h"

namespace paytest {

inline constexpr char kVerifyPath[] = "/api/recharge/notify/apple";
inline constexpr char kProductListPath[] = "/api/recharge/create/getProduct";
inline constexpr char kStepPath[] = "/api/game_trace/sdk_step_report";
inline constexpr char kUnverifiedOrdersKey[] = "kOrderVerifyCache_0827_01";
inline constexpr char kLastOrderKey[] = "CACHE_LastOrder";
// The simulator's products, named as the App Store's default catalogue names them.
inline constexpr char kGems60[] = "sarvendel.gems.60";
inline constexpr char kGems300[] = "sarvendel.gems.300";
inline constexpr char kGems980[] = "sarvendel.gems.980";

// The configuration of the tests' app: the simulator's signing credentials.
platform::Dictionary baseConfiguration();
// The simulator's options: the three products of the default catalogue ("gems_60" ...).
PublisherSimOptions simOptions();
// An order as the game sends it for the product "gems_60", with a callback address.
platform::Dictionary gameOrder(const std::string& appOrderID = "game-order-1");

// A purchase message as the facade's delegate received it.
struct Message {
  platform::Dictionary payload;
  int64_t type = 0;
};

// The facade's delegate during a test. Messages may arrive on any thread.
class MessageRecorder : public ZQPublicSDKDelegate {
 public:
  void receivedMessage(const platform::Dictionary& message, int64_t type) override;

  std::vector<Message> messages() const;
  std::vector<int64_t> types() const;
  // Pumps the main loop until `count` messages of `type` have arrived (5 s bound); the last of
  // them, or nullopt.
  std::optional<Message> waitFor(int64_t type, size_t count = 1) const;
  // Pumps until `count` messages have arrived in all.
  bool waitForCount(size_t count) const;

  // Called with each message as it arrives, on the thread that delivers it; set it while no
  // message can arrive.
  std::function<void(const Message&)> onMessage;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;  // guarded by mutex_
};

// Resets the App Store scripting, the purchase state, the order store and the report caches.
void resetPurchaseProcessState();
// Lets every App Store callback and main-loop task of the case run out.
void drainAppStore();

class PayTest : public ManualClockTest {
 protected:
  explicit PayTest(PublisherSimOptions options = simOptions());
  ~PayTest() override;

  void setSetting(std::string key, platform::Value value);
  // The app quits: the purchase component goes, and with it its observation of the App Store.
  void quit();
  // Creates `order` and waits for the creation answer; the handler's call.
  HandlerCalls::Call createOrder(const platform::Dictionary& order, bool subscribe = false);
  // The stored record of `orderID`, as a fresh process would read it from the cache.
  platform::Value storedOrder(const std::string& orderID) const;
  // Disarms every fault of the simulator.
  void clearFaults() const;
  // The simulator's record of `orderID`; absent when it has none.
  platform::Value simOrder(const std::string& orderID) const;
  // The SDK step numbers the trace server received, once `last` is among them (5 s bound).
  std::vector<int64_t> stepsUntil(int64_t last) const;
  // Runs one launch of the app in a second process on this device folder: the case
  // PayLaunch.OneLaunchOfTheApp of this program makes the purchase component, re-verifies the
  // stored orders when `reverify` is set, waits for `outcomes` messages other than 3105 and
  // hands back every message it received; nullopt (with the launch's output printed) when the
  // launch failed. `sheet` is the payment sheet's answer in that launch ("buy" when empty).
  std::optional<std::vector<Message>> runLaunch(size_t outcomes, bool reverify,
                                                const std::string& sheet = "") const;

  TestDevice testDevice;
  PublisherSim sim;
  std::string userID;
  std::shared_ptr<MessageRecorder> messages = std::make_shared<MessageRecorder>();
  // The facade's purchase component, made afresh for the case.
  std::shared_ptr<ZQAppleBiz> biz;
};

}  // namespace paytest
