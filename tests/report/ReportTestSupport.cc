#include "tests/report/ReportTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/FacebookAppEvents.h"
#include "kits/FirebaseApp.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/Pump.h"

namespace reporttest {

platform::Dictionary baseConfiguration() {
  return {{"app_id", PublisherSim::kAppId},
          {"app_secret", PublisherSim::kAppSecret},
          {"ip_app_id", PublisherSim::kToolAppId},
          {"ip_secret", PublisherSim::kToolSecret},
          {"sign_prefix", PublisherSim::kSignPrefix},
          {"game_id", "g-7"},
          {"platform_id", "p-9"},
          {"adfrom", "af-1"},
          {"adfrom2", "af-2"},
          {"thinkingdata_app_id", "0123456789abcdef0123456789abcdef"},
          {"thinkingdata_server_url", "https://receiver.sarvendel.test"}};
}

StdoutRecorder::StdoutRecorder() : path_(TestDevice::makeTemporaryFolder() + "/stdout.txt") {
  std::fflush(stdout);
  savedStdout_ = dup(STDOUT_FILENO);
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

StdoutRecorder::~StdoutRecorder() {
  const std::string captured = text();
  dup2(savedStdout_, STDOUT_FILENO);
  close(savedStdout_);
  // Handed on, so that nothing written meanwhile (test failures included) is lost.
  std::fwrite(captured.data(), 1, captured.size(), stdout);
  std::fflush(stdout);
  std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
}

std::string StdoutRecorder::text() const {
  std::fflush(stdout);
  std::ifstream file(path_, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

ReportTest::ReportTest(const platform::Dictionary& configuration) {
  testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
  ZQPhpHeartbeat::shareInstance().setO_traceUrl(sim.baseUrl());
  resetProcessState();
}

ReportTest::~ReportTest() {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  state.setCanlog(false);
  state.setCanTrace_log(false);
  resetProcessState();
}

void ReportTest::resetProcessState() {
  ZQAnalyticsBiz::resetForTesting();
  ZQSDK_Firebase_Processor::resetForTesting();
  kits::AnalyticsTracker::shared().resetForTesting();
  kits::AttributionTracker::shared().resetForTesting();
  kits::FacebookAppEvents::shared().resetForTesting();
  kits::FirebaseApp::shared().resetForTesting();
}

std::vector<platform::Dictionary> ReportTest::received(const std::string& path,
                                                       size_t count) const {
  std::vector<platform::Dictionary> bodies;
  pumpUntil([&] {
    bodies.clear();
    for (const platform::Value& report : sim.traces(path)) {
      if (const platform::Dictionary* params = report["params"].dictionary()) {
        bodies.push_back(*params);
      }
    }
    return bodies.size() >= count;
  });
  return bodies;
}

platform::Dictionary ReportTest::receivedStep(int64_t step) const {
  platform::Dictionary found;
  pumpUntil([&] {
    for (const platform::Value& report : sim.traces(kStepPath)) {
      if (report["params"]["step"].integerValue() == step) {
        found = *report["params"].dictionary();
        return true;
      }
    }
    return false;
  });
  return found;
}

}  // namespace reporttest
