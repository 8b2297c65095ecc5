#include "platform/task/LaunchPhase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// One process, one launch: the phases are checked in order in one case.
TEST(LaunchPhaseTest, WaitsBlockOnlyWhileTheLaunchIsInProgress) {
  LaunchPhase::waitUntilEnded();  // no launch yet: at once

  LaunchPhase::begin();
  std::atomic<bool> waited{false};
  std::thread waiter([&] {
    LaunchPhase::waitUntilEnded();
    waited = true;
  });
  // Bounded look: the waiter must still be waiting a while later.
  for (int i = 0; i < 20 && !waited; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(waited);
  LaunchPhase::end();
  waiter.join();
  EXPECT_TRUE(waited);

  LaunchPhase::begin();  // the launch is over for good
  LaunchPhase::waitUntilEnded();
}

}  // namespace
}  // namespace platform
