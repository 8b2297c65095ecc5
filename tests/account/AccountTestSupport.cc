#include "tests/account/AccountTestSupport.h"

#include <algorithm>

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "platform/signin/LocalPlayer.h"
#include "platform/task/MainLoop.h"
#include "sdk/account/ZQSDK_AppleLogin.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/SignInChannels.h"

namespace accounttest {

platform::Dictionary baseConfiguration() {
  return PublisherSim::sdkConfiguration({{"game_id", "g-7"},
                                         {"adfrom", "af-1"},
                                         {"adfrom2", "af-2"},
                                         {"vkAppId", "5550001"},
                                         {"twitter_app_id", "tw-consumer-key"},
                                         {"twitter_app_secret", "tw-consumer-secret"}});
}

void resetProcessState() { resetProcessSingletons(); }

AccountTest::AccountTest(const platform::Dictionary& configuration)
    : PublisherSimTest(configuration) {
  ZQPhpHeartbeat::shareInstance().setO_loginUrl(sim.baseUrl());
  resetProcessState();
}

AccountTest::~AccountTest() {
  resetProcessState();
  platform::MainLoop::main().discardPendingForTesting();
}

std::vector<int64_t> AccountTest::stepsUntil(int64_t last) const {
  std::vector<int64_t> numbers;
  pumpUntil([&] {
    numbers.clear();
    for (const platform::Dictionary& report : sim.traceParams(PublisherSim::kStepReportPath)) {
      numbers.push_back(report["step"].integerValue());
    }
    return std::find(numbers.begin(), numbers.end(), last) != numbers.end();
  });
  return numbers;
}

std::vector<platform::Dictionary> AccountTest::reportsOfStep(int64_t step, size_t atLeast) const {
  std::vector<platform::Dictionary> found;
  pumpUntil([&] {
    found = sim.stepReports(step);
    return found.size() >= atLeast;
  });
  return found;
}

}  // namespace accounttest
