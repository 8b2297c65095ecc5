#pragma once
// Shared pieces of the App Store stand-in's tests: a fixture with a fresh device and bundle on
// the manual clock whose App Store scripting starts and ends clean, and recorders for the
// callbacks.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/appstore/AppStoreDelivery.h"
#include "platform/appstore/AppStorePaymentQueue.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/appstore/AppStoreSheet.h"
#include "platform/base/Base64.h"
#include "platform/task/MainLoop.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace platform {

class AppStoreTest : public ManualClockTest {
 protected:
  AppStoreTest() { resetProcessSingletons(); }
  ~AppStoreTest() override {
    // Nothing of this case may reach the next one.
    AppStoreDelivery::shared().releaseForTesting();
    AppStoreDelivery::shared().storeQueue().sync([] {});
    MainLoop::main().runUntilIdle();
    resetProcessSingletons();
  }

  void setSetting(std::string key, Value value) {
    testDevice.device().setSettingForTesting(std::move(key), std::move(value));
  }

  TestDevice testDevice;
};

// The Base64 text of the file at `path` (what an app sends as its receipt); nullopt when the
// file cannot be read.
inline std::optional<std::string> base64OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return base64Encode(bytes.str());
}

// Records every payment-queue callback and whether it came on the main thread.
class RecordingObserver final : public AppStorePaymentTransactionObserver {
 public:
  void paymentQueue(AppStorePaymentQueue&,
                    const std::vector<AppStoreTransaction>& transactions) override {
    onMainThread_ = onMainThread_ && MainLoop::main().isMainThread();
    calls.push_back(transactions);
    for (const AppStoreTransaction& transaction : transactions) seen.push_back(transaction);
    if (onCall) onCall(transactions);
  }

  bool onMainThread() const { return onMainThread_; }
  // Pumps the main loop until `count` transactions have been seen.
  bool waitForSeen(size_t count) {
    return pumpUntil([&] { return seen.size() >= count; });
  }
  const AppStoreTransaction& last() const { return seen.back(); }

  std::vector<std::vector<AppStoreTransaction>> calls;
  std::vector<AppStoreTransaction> seen;  // every transaction of every call, in order
  std::function<void(const std::vector<AppStoreTransaction>&)> onCall;

 private:
  bool onMainThread_ = true;
};

}  // namespace platform
