/*
 * Checks how the device's network setting becomes a reachability status and how changes reach a
 * handler. Monitoring does not call the handler directly: reports are queued on the main loop and
 * delivered when the test runs it until idle. The reachability object and the loop are shared
 * across tests, so the fixture binds the loop at the start and clears both at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Reachability.h"
#include "platform/task/MainLoop.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

using Status = Reachability::Status;

class ReachabilityTest : public TestDeviceFixture {
 protected:
  // Makes the test's own thread the main thread, so that running the loop here delivers the
  // reports.
  ReachabilityTest() { MainLoop::main().bindToCurrentThread(); }
  ~ReachabilityTest() override {
    // The shared object outlives the test, while the handlers capture test locals by reference;
    // one left installed would later write to dead variables.
    Reachability::shared().setStatusHandler({});
    MainLoop::main().discardPendingForTesting();
  }
};

TEST_F(ReachabilityTest, TheStatusComesFromTheDevicesNetworkSetting) {
  // A name that is not known and a value that is not text both give kUnknown rather than
  // kNotReachable.
  const struct {
    Value network;
    Status status;
  } cases[] = {
      {Value(), Status::kReachableViaWiFi},  // the default device is on Wi-Fi
      {"wifi", Status::kReachableViaWiFi},
      {"cellular", Status::kReachableViaWWAN},
      {"none", Status::kNotReachable},
      {"satellite", Status::kUnknown},
      {7, Status::kUnknown},
  };
  for (const auto& c : cases) {
    testDevice.device().setSettingForTesting("network", c.network);
    EXPECT_EQ(Reachability::shared().currentStatus(), c.status) << c.network.describe();
  }
}

TEST_F(ReachabilityTest, MonitoringReportsTheCurrentStatusLaterAndThenEveryChange) {
  Reachability& reachability = Reachability::shared();
  std::vector<Status> reported;
  reachability.setStatusHandler([&](Status status) {
    EXPECT_TRUE(MainLoop::main().isMainThread());
    reported.push_back(status);
  });
  testDevice.device().setSettingForTesting("network", "cellular");
  reachability.startMonitoring();
  EXPECT_TRUE(reported.empty());  // never inside the call
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(reported, std::vector<Status>{Status::kReachableViaWWAN});

  // Three calls, two reports: the repeated "none" is dropped, yet "none" and "wifi" both arrive
  // although the loop runs just once after them. Queued changes are not merged into the latest
  // state.
  reachability.setNetworkForTesting("none");
  reachability.setNetworkForTesting("none");  // no change, no report
  reachability.setNetworkForTesting("wifi");
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(reported, (std::vector<Status>{Status::kReachableViaWWAN, Status::kNotReachable,
                                           Status::kReachableViaWiFi}));

  // Starting again reports the current status again, to the handler installed last.
  std::vector<Status> second;
  reachability.setStatusHandler([&](Status status) { second.push_back(status); });
  reachability.startMonitoring();
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(second, std::vector<Status>{Status::kReachableViaWiFi});
  // Still one report from the start plus two changes: the replaced handler received nothing more.
  EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
}  // namespace platform
