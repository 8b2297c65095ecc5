#include "tests/account/AccountTestSupport.h"

#include <algorithm>

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/LineLogin.h"
#include "kits/TwitterKit.h"
#include "kits/VKSdk.h"
#include "platform/LocalPlayer.h"
#include "platform/MainLoop.h"
#include "sdk/account/ZQSDK_AppleLogin.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Line_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/Pump.h"

namespace accounttest {

platform::Dictionary baseConfiguration() {
  return {{"app_id", PublisherSim::kAppId},
          {"app_secret", PublisherSim::kAppSecret},
          {"ip_app_id", PublisherSim::kToolAppId},
          {"ip_secret", PublisherSim::kToolSecret},
          {"sign_prefix", PublisherSim::kSignPrefix},
          {"game_id", "g-7"},
          {"adfrom", "af-1"},
          {"adfrom2", "af-2"},
          {"vkAppId", "5550001"},
          {"twitter_app_id", "tw-consumer-key"},
          {"twitter_app_secret", "tw-consumer-secret"}};
}

void resetProcessState() {
  ZQSDK_Facebook_Processor::resetForTesting();
  ZQSDK_VK_Processor::resetForTesting();
  ZQSDK_Twitter_Processor::resetForTesting();
  ZQSDK_Line_Processor::resetForTesting();
  ZQSDK_AppleLogin::resetForTesting();
  kits::FacebookKit::shared().resetForTesting();
  kits::FacebookAppEvents::shared().resetForTesting();
  kits::VKSdk::shared().resetForTesting();
  kits::TwitterKit::shared().resetForTesting();
  kits::LineLogin::shared().resetForTesting();
  kits::AnalyticsTracker::shared().resetForTesting();
  kits::AttributionTracker::shared().resetForTesting();
  platform::LocalPlayer::local().resetForTesting();
  ZQAnalyticsBiz::resetForTesting();
}

ZQSDK_CompletionHandler HandlerCalls::handler() {
  return [calls = calls_](bool success, const platform::Dictionary& result) {
    calls->push_back({success, result});
  };
}

bool HandlerCalls::waitFor(size_t n) const {
  return pumpUntil([&] { return calls_->size() >= n; });
}

AccountTest::AccountTest(const platform::Dictionary& configuration) {
  testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
  ZQPhpHeartbeat& servers = ZQPhpHeartbeat::shareInstance();
  servers.setO_loginUrl(sim.baseUrl());
  servers.setO_traceUrl(sim.baseUrl());
  resetProcessState();
}

AccountTest::~AccountTest() {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  state.setCanlog(false);
  state.setCanTrace_log(false);
  resetProcessState();
  platform::MainLoop::main().discardPendingForTesting();
}

namespace {

std::vector<platform::Dictionary> readSteps(const PublisherSim& sim) {
  std::vector<platform::Dictionary> reports;
  for (const platform::Value& report : sim.traces(kStepPath)) {
    if (const platform::Dictionary* params = report["params"].dictionary()) {
      reports.push_back(*params);
    }
  }
  return reports;
}

}  // namespace

std::vector<platform::Dictionary> AccountTest::steps(size_t count) const {
  std::vector<platform::Dictionary> reports;
  pumpUntil([&] {
    reports = readSteps(sim);
    return reports.size() >= count;
  });
  return reports;
}

std::vector<int64_t> AccountTest::stepsUntil(int64_t last) const {
  std::vector<int64_t> numbers;
  pumpUntil([&] {
    numbers.clear();
    for (const platform::Dictionary& report : readSteps(sim)) {
      numbers.push_back(report["step"].integerValue());
    }
    return std::find(numbers.begin(), numbers.end(), last) != numbers.end();
  });
  return numbers;
}

std::vector<platform::Dictionary> AccountTest::reportsOfStep(int64_t step, size_t atLeast) const {
  std::vector<platform::Dictionary> found;
  pumpUntil([&] {
    found.clear();
    for (const platform::Dictionary& report : readSteps(sim)) {
      if (report["step"].integerValue() == step) found.push_back(report);
    }
    return found.size() >= atLeast;
  });
  return found;
}

platform::Value AccountTest::extendOfStep(int64_t step) const {
  platform::Value extend;
  pumpUntil([&] {
    for (const platform::Dictionary& report : readSteps(sim)) {
      if (report["step"].integerValue() == step) {
        extend = report["extend"];
        return true;
      }
    }
    return false;
  });
  return extend;
}

}  // namespace accounttest
