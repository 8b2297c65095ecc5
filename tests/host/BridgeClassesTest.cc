/*
 * Calls the registered bridge classes by class and operation name through the shared Runtime and
 * checks what arrives on the other side. The fixture stands in for the adapter with a `t_bridge:`
 * operation that records its parameters and leaves its answer in the user defaults. Tests compare
 * those records and the returned values; the vibration test reads the haptic event list instead.
 */
#include "host/BridgeClasses.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Runtime.h"
#include "platform/device/Haptics.h"
#include "platform/storage/UserDefaults.h"
#include "platform/task/MainLoop.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Runtime;
using platform::Value;

class BridgeClassesTest : public ManualClockTest {
 protected:
  BridgeClassesTest() {
    registerBridgeClasses();
    registerBridgeClasses();  // a second start-up changes nothing
    platform::resetHapticsForTesting();
    Runtime::shared().registerClass("ZQSDKAdapter");
    Runtime::shared().addClassOperation("ZQSDKAdapter", "t_bridge:", [this](const Value& params) {
      received_.push_back(params);
      // The answer travels through the defaults, since the operation itself returns an absent
      // value. Parameters {"a": "1"} alone store "bridged" under "none"; with UserDefault_Key
      // "t_bridge" it lands under "t_bridge".
      platform::UserDefaults::standard().set(params["UserDefault_Key"].textOr("none"), "bridged");
      return Value();
    });
  }
  ~BridgeClassesTest() override {
    // The operation captures `this` and the Runtime is shared, so it must go before the fixture
    // does.
    Runtime::shared().removeClassOperation("ZQSDKAdapter", "t_bridge:");
    platform::resetHapticsForTesting();
  }

  TestDevice device_;
  std::vector<Value> received_;
};

TEST_F(BridgeClassesTest, TheGameReachesBothEntriesByName) {
  Runtime& runtime = Runtime::shared();
  const Dictionary params{{"a", "1"}};

  EXPECT_TRUE(runtime.call("ZQSDK_Unity_IOSPlugin", "achievePlatFormIOSWithMethodName:andParams:",
                           Array{"t_bridge", params})
                  .isAbsent());
  EXPECT_EQ(runtime.call("ZQSDK_Unity_IOSPlugin", "callIOSFunCallbackMethod:andParam:",
                         Array{"t_bridge", params}),
            Value("bridged"));

  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[0], Value(params));
  EXPECT_EQ(received_[1], Value(Dictionary{{"a", "1"}, {"UserDefault_Key", "t_bridge"}}));
}

TEST_F(BridgeClassesTest, ANameThatIsNoTextCountsAsEmpty) {
  Runtime& runtime = Runtime::shared();
  // The number 5 stands where the name belongs; the call below passes no array at all. Neither may
  // reach `t_bridge:`.
  EXPECT_TRUE(runtime.call("ZQSDK_Unity_IOSPlugin", "callIOSFunCallbackMethod:andParam:",
                           Array{5, Dictionary{}})
                  .isAbsent());
  runtime.call("ZQSDK_Unity_IOSPlugin", "achievePlatFormIOSWithMethodName:andParams:", Value());
  EXPECT_TRUE(received_.empty());
}

TEST_F(BridgeClassesTest, TheVibrationOperationsAreReachableByName) {
  Runtime& runtime = Runtime::shared();
  ASSERT_TRUE(runtime.respondsTo("ZQSDK_Template_Tool", "setVibrator:"));
  ASSERT_TRUE(runtime.respondsTo("ZQSDK_Template_Tool", "setShortVibrator"));

  runtime.call("ZQSDK_Template_Tool", "setShortVibrator", Value());
  runtime.call("ZQSDK_Template_Tool", "setVibrator:", Value(1000));
  clock_.advance(1);

  using Kind = platform::HapticEvent::Kind;
  std::vector<Kind> kinds;
  for (const auto& event : platform::hapticEventsForTesting()) kinds.push_back(event.kind);
  // Four events keep the indexes valid and the last event distinct from the third; whatever lies
  // between is left open.
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], Kind::kImpactPrepared);
  EXPECT_EQ(kinds[1], Kind::kImpact);
  EXPECT_EQ(kinds[2], Kind::kSoundPlayed);
  EXPECT_EQ(kinds.back(), Kind::kSoundDisposed);
}

}  // namespace
