#include "tests/support/PublisherSimTest.h"

#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/support/Pump.h"

PublisherSimTest::PublisherSimTest(const platform::Dictionary& configuration) {
  testDevice.writeSdkConfiguration(configuration);
  ZQPhpHeartbeat::shareInstance().setO_traceUrl(sim.baseUrl());
}

PublisherSimTest::~PublisherSimTest() {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  state.setCanlog(false);
  state.setCanTrace_log(false);
}

std::vector<platform::Dictionary> PublisherSimTest::received(const std::string& path,
                                                             size_t count) const {
  std::vector<platform::Dictionary> reports;
  pumpUntil([&] {
    reports = sim.traceParams(path);
    return reports.size() >= count;
  });
  return reports;
}

platform::Dictionary PublisherSimTest::receivedStep(int64_t step) const {
  std::vector<platform::Dictionary> reports;
  pumpUntil([&] {
    reports = sim.stepReports(step);
    return !reports.empty();
  });
  return reports.empty() ? platform::Dictionary{} : reports.front();
}
