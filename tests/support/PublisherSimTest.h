#pragma once
// Fixture for SDK tests against the publisher-server simulator: a fresh device whose SDK
// configuration is the one given (PublisherSim::sdkConfiguration() signs for the simulator),
// the trace base pointed at the simulator, and what the trace server received. SDK logging and
// trace logging are switched off at the end, so that no case leaves them on for the next.
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/TestDevice.h"

class PublisherSimTest : public ::testing::Test {
 protected:
  explicit PublisherSimTest(const platform::Dictionary& configuration);
  ~PublisherSimTest() override;

  // The parameters of every report that reached `path` (less the login token and signature,
  // which the server does not keep), oldest first, once there are at least `count` (5 s
  // real-time bound).
  std::vector<platform::Dictionary> received(const std::string& path, size_t count) const;
  // The first SDK step report of `step`, once it has arrived; empty when it does not come.
  platform::Dictionary receivedStep(int64_t step) const;

  TestDevice testDevice;
  PublisherSim sim;
};
