#pragma once
// What the account tests share: a fresh device whose configuration signs for the publisher
// simulator, the login and trace bases pointed at it, the channels and kits as in a fresh
// process, a recorder of completion-handler calls, and the SDK step reports as the trace server
// received them.
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"
#include "tests/support/HandlerCalls.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PublisherSimTest.h"
#include "tests/support/TestDevice.h"

namespace accounttest {

// The configuration of the tests' app: the simulator's credentials and every channel's keys.
platform::Dictionary baseConfiguration();

// Resets the channels, kits, report caches and Game Center player, as in a fresh process.
void resetProcessState();

class AccountTest : public PublisherSimTest {
 protected:
  explicit AccountTest(const platform::Dictionary& configuration = baseConfiguration());
  ~AccountTest() override;

  // Every SDK step report received so far, oldest first, once there are at least `count`.
  std::vector<platform::Dictionary> steps(size_t count = 0) const {
    return received(PublisherSim::kStepReportPath, count);
  }
  // The step numbers received so far, once `last` is among them (5 s bound).
  std::vector<int64_t> stepsUntil(int64_t last) const;
  // The reports of `step` received so far, once there are at least `atLeast` (5 s bound).
  std::vector<platform::Dictionary> reportsOfStep(int64_t step, size_t atLeast = 1) const;
  // The "extend" of the first report of `step`, once it has arrived; absent when none came.
  platform::Value extendOfStep(int64_t step) const { return receivedStep(step)["extend"]; }
};

}  // namespace accounttest
