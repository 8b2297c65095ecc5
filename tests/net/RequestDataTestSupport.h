#pragma once
// A fixture for tests of the signed HTTP client: a fresh device and app bundle whose
// configuration holds the signing credentials below, the main loop bound to the test thread,
// the process clock manual (the SDK clock does not tick), a known SDK clock and public address,
// and no login token. Log switches are off unless a test turns them on; they are restored after.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/storage/Bundle.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/RequestCredentials.h"
#include "sdk/net/RequestData.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

inline constexpr char kTestAppId[] = "20001";
inline constexpr char kTestAppSecret[] = "sim-app-secret";
inline constexpr char kTestToolAppId[] = "30001";
inline constexpr char kTestToolSecret[] = "sim-tool-secret";
inline constexpr char kTestSignPrefix[] = "sv";
inline constexpr char kTestIp[] = "1.2.3.4";
inline constexpr int64_t kTestServerTime = 1700000000;

// What a request's completion was called with.
struct RequestOutcome {
  int32_t code = 0;
  bool ok = false;
  platform::Value response;
  bool onMainThread = false;
  int calls = 0;
};

class RequestDataTest : public ::testing::Test {
 protected:
  RequestDataTest() {
    platform::MainLoop::main().bindToCurrentThread();
    writeConfig(testConfig());
    RequestCredentials::resetForTesting();
    ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
    info.setServerTime(kTestServerTime);
    info.setLocalIP(kTestIp);
    // The request manager's first creation starts the reachability handler, whose first report
    // starts an address lookup; let that happen before the test, not inside it.
    RequestData::shareManager();
    platform::MainLoop::main().runUntilIdle();
  }
  ~RequestDataTest() override {
    ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
    info.setCanlog(canlog_);
    info.setCanTrace_log(canTraceLog_);
    RequestCredentials::resetForTesting();
    platform::MainLoop::main().discardPendingForTesting();
  }

  static platform::Dictionary testConfig() {
    return {{"app_id", kTestAppId},
            {"app_secret", kTestAppSecret},
            {"ip_app_id", kTestToolAppId},
            {"ip_secret", kTestToolSecret},
            {"sign_prefix", kTestSignPrefix}};
  }
  // Writes the configuration of the current app bundle; the fixture reads it at once (the first
  // request manager starts an address lookup), so tests that need another one switch bundles.
  void writeConfig(const platform::Dictionary& config) {
    testDevice.writeSdkConfiguration(config);
  }
  // Makes a new app bundle with `config` the main bundle, so that the SDK reads `config` next
  // (the SDK keeps the configuration of a bundle once read).
  void switchToBundleWithConfig(const platform::Dictionary& config) {
    const std::string name = "Next" + std::to_string(++bundles_) + ".app";
    testDevice.writeBundlePlist(name + "/ZQResource.bundle/config/ZQPublicSDKConfig.plist", config);
    platform::Bundle::setMainPathForTesting(testDevice.bundlePath() + "/" + name);
  }

  // Sends with `send` (postURL or tool_getURL) and pumps until the completion has run; then
  // runs what is left ready, so that a second call would show.
  template <typename Send>
  RequestOutcome request(Send send, const std::string& url, const platform::Value& params) {
    RequestOutcome outcome;
    send(url, params, [&outcome](int32_t code, bool ok, const platform::Value& response) {
      outcome.code = code;
      outcome.ok = ok;
      outcome.response = response;
      outcome.onMainThread = platform::MainLoop::main().isMainThread();
      ++outcome.calls;
    });
    EXPECT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));
    platform::MainLoop::main().runUntilIdle();
    return outcome;
  }
  RequestOutcome post(const std::string& url,
                      const platform::Value& params = platform::Dictionary{}) {
    return request(RequestData::postURL, url, params);
  }
  RequestOutcome get(const std::string& url,
                     const platform::Value& params = platform::Dictionary{}) {
    return request(RequestData::tool_getURL, url, params);
  }

  TestDevice testDevice;
  platform::ManualClock clock_;

 private:
  platform::ScopedClockOverride override_{clock_};
  int bundles_ = 0;
  const bool canlog_ = ZQSDKInfoModel::singleton().canlog();
  const bool canTraceLog_ = ZQSDKInfoModel::singleton().canTrace_log();
};
