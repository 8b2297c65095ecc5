// The facade's start-up, each case in a process of its own where the facade is made for the
// first time: the order of its steps, the configuration report without secrets, the tracking
// request, the observations it sets up and the environment switch it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kits/KitRecorder.h"
#include "platform/base/NotificationCenter.h"
#include "platform/codec/Json.h"
#include "platform/device/Authorization.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/core/FacadeTestSupport.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Pump.h"

namespace facadetest {
namespace {

using platform::Dictionary;
using platform::Value;

// The first launch of the SDK in this process: a fresh device and app on the manual clock with
// the simulator as the one server set; the facade is not made yet.
struct FirstLaunch {
  explicit FirstLaunch(const Dictionary& extraConfiguration = {}) {
    platform::MainLoop::main().bindToCurrentThread();
    Dictionary configuration = facadeConfiguration();
    configuration.set("HttpUrl", serverTable(sim.baseUrl()));
    for (const auto& [key, value] : extraConfiguration) configuration.set(key, value);
    writeConfiguration(configuration);
  }

  // Only before anything reads the configuration, which is read once.
  void writeConfiguration(const Dictionary& configuration) const {
    testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
  }

  // The reports of SDK step `step` the simulator has, once there is one (5 s bound).
  std::vector<Dictionary> stepReports(int64_t step) const {
    std::vector<Dictionary> found;
    pumpUntil([&] {
      for (const Value& report : sim.traces(kStepPath)) {
        if (report["params"]["step"].integerValue() == step)
          found.push_back(*report["params"].dictionary());
      }
      return !found.empty();
    });
    return found;
  }

  platform::ManualClock clock;
  platform::ScopedClockOverride clockOverride{clock};
  TestDevice testDevice;
  TestApplication app;
  PublisherSim sim;
};

std::vector<std::string> trackingRequests() {
  std::vector<std::string> tracking;
  for (const std::string& kind : platform::Authorization::requestsForTesting()) {
    if (kind == platform::kAuthorizationTracking) tracking.push_back(kind);
  }
  return tracking;
}

void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }

TEST(ZQPublicSDKStartUp, RunsItsStepsInOrderAndAsksForTrackingOneSecondLater) {
  inFreshProcess([] {
    FirstLaunch launch;
    std::string timeline;
    {
      MergedOutput output;
      ZQPublicSDK::setSDKLog(true);
      ZQPublicSDK::singleton();
      ZQPublicSDK::setSDKLog(false);
      timeline = output.text();
    }
    // The banner goes to the system log, the rest through the SDK logger; one file holds both.
    const std::string banner = std::string("【ZQPublicSDK_Version】") + ZQPublicSDK::getVersion();
    EXPECT_EQ(ZQPublicSDK::getVersion(), "1.20.0_2023080201");
    EXPECT_EQ(timeline.rfind(banner + "\n", 0), 0u) << timeline;
    const size_t configurationRead = timeline.find("ZQPublicSDKConfig.plist");
    const size_t analyticsMade = timeline.find("初始化统计");
    const size_t configurationReported = timeline.find("game step report. extend:");
    ASSERT_NE(configurationReported, std::string::npos) << timeline;
    EXPECT_LT(timeline.find(banner), configurationRead);
    EXPECT_LT(configurationRead, analyticsMade);
    EXPECT_LT(analyticsMade, configurationReported);

    // The server selection started: its verdict reaches the trace server.
    EXPECT_FALSE(launch.stepReports(10302).empty());
    EXPECT_EQ(ZQPhpHeartbeat::shareInstance().o_loginUrl(), launch.sim.baseUrl());

    EXPECT_TRUE(trackingRequests().empty());
    launch.clock.advance(0.999);
    EXPECT_TRUE(trackingRequests().empty());
    launch.clock.advance(0.001);
    EXPECT_EQ(trackingRequests().size(), 1u);
  });
}

TEST(ZQPublicSDKStartUp, TheConfigurationReportLeavesOutEverySecret) {
  inFreshProcess([] {
    const Dictionary more{{"ip_secret", "ip-secret-value"},
                          {"twitter_app_secret", "twitter-secret-value"},
                          {"aihelp_apiKey", "support-key-value"},
                          {"AppsFlyerDevKey", "attribution-key-value"},
                          {"jgpush_app_token", "push-token-value"},
                          {"zq_channel_name", "gp"},
                          {"limits", Dictionary{{"max", 3}, {"names", platform::Array{"a", "b"}}}},
                          {"debug", false}};
    FirstLaunch launch(more);
    ZQPublicSDK::singleton();

    const std::vector<Dictionary> reports = launch.stepReports(10002);
    ASSERT_EQ(reports.size(), 1u);
    const Value extend = platform::json::parse(reports[0]["extend"].textOr());
    ASSERT_TRUE(extend.isDictionary()) << reports[0]["extend"].describe();

    const Dictionary configuration = *ZQCache::getConfigInfo().dictionary();
    // The signing prefix is part of the signing secret.
    const std::vector<std::string> secrets = {
        "app_secret",      "ip_secret",        "twitter_app_secret", "aihelp_apiKey",
        "AppsFlyerDevKey", "jgpush_app_token", "sign_prefix"};
    size_t kept = 0;
    for (const auto& [key, value] : configuration) {
      SCOPED_TRACE(key);
      if (std::find(secrets.begin(), secrets.end(), key) != secrets.end()) {
        EXPECT_TRUE(extend[key].isAbsent());
      } else {
        EXPECT_EQ(extend[key], value);
        ++kept;
      }
    }
    EXPECT_EQ(extend.dictionary()->size(), kept);
    // Nowhere in the report, not even inside another entry.
    const std::string sent = Value(reports[0]).describe();
    for (const std::string& key : secrets) {
      // The simulator's two-letter prefix would also match unrelated text.
      if (key == "sign_prefix") continue;
      EXPECT_EQ(sent.find(configuration[key].textOr("?")), std::string::npos) << key;
    }
  });
}

TEST(ZQPublicSDKStartUp, AsksForTrackingOnlyFromIOS14On) {
  struct Case {
    const char* systemVersion;
    size_t requests;  // one second after start-up, then two activations
  };
  const Case cases[] = {{"13.7", 0}, {"14.0", 3}, {"16.4", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systemVersion);
    inFreshProcess([c] {
      FirstLaunch launch;
      launch.testDevice.device().setSettingForTesting("systemVersion", c.systemVersion);
      ZQPublicSDK::singleton();
      launch.clock.advance(1);
      post(platform::kApplicationDidBecomeActive);
      post(platform::kApplicationDidBecomeActive);
      EXPECT_EQ(trackingRequests().size(), c.requests);
    });
  }
}

TEST(ZQPublicSDKStartUp, ObservesTheLaunchAndActivationAndLeavesConsentToTheResultHandler) {
  inFreshProcess([] {
    FirstLaunch launch({{"zq_channel_name", "gp"}});
    ZQPublicSDK::singleton();

    // The push component listens through the lifecycle listener: it sets up the push service.
    post(platform::kApplicationDidFinishLaunching);
    EXPECT_EQ(kits::KitRecorder::read("push-service", "setup").size(), 1u);

    // An activation reaches the facade (tracking) and the push component (badge).
    platform::Application::shared().setApplicationIconBadgeNumber(4);
    post(platform::kApplicationDidBecomeActive);
    EXPECT_EQ(trackingRequests().size(), 1u);
    EXPECT_EQ(platform::Application::shared().applicationIconBadgeNumber(), 0);

    // No consent component yet: nothing gathers consent, however long the app stays active.
    launch.clock.advance(10);
    EXPECT_TRUE(kits::KitRecorder::read("consent-form", "requestInfoUpdate").empty());

    // Installing the result handler makes it; it gathers consent three seconds after the next
    // activation and reports its completion to the handler.
    ResultMessages messages;
    ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(messages.handler());
    post(platform::kApplicationDidBecomeActive);
    launch.clock.advance(3);
    EXPECT_TRUE(pumpUntil(
        [] { return !kits::KitRecorder::read("consent-form", "requestInfoUpdate").empty(); }));
    const std::optional<ResultMessages::Message> complete =
        messages.waitFor(ZQSDK_Const::kConsentComplete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(Value(complete->message),
              Value(Dictionary{{"result", Dictionary{{"isPrivacy", "0"}}}}));
  });
}

TEST(ZQPublicSDKStartUp, TheEnvironmentSetBeforeTheFirstUseChoosesTheServerTable) {
  struct Case {
    int32_t environment;
    const char* table;
  };
  const Case cases[] = {
      {0, "HttpUrl"}, {1, "HttpUrl_OutsideTest"}, {2, "HttpUrl_CompanyTest"}, {7, "HttpUrl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    inFreshProcess([c] {
      FirstLaunch launch;
      // The chosen table holds the simulator, the others an address where nothing listens.
      Dictionary configuration = facadeConfiguration();
      const Value simulator = serverTable(launch.sim.baseUrl());
      const Value nowhere = serverTable(LocalHttpServer::refusingUrl());
      for (std::string_view table : {"HttpUrl", "HttpUrl_OutsideTest", "HttpUrl_CompanyTest"}) {
        configuration.set(std::string(table), table == c.table ? simulator : nowhere);
      }
      launch.writeConfiguration(configuration);

      ZQPublicSDK::setNet_EnvirementType(c.environment);
      ZQPublicSDK::singleton();
      EXPECT_EQ(ZQPhpHeartbeat::shareInstance().o_loginUrl(), launch.sim.baseUrl());
      EXPECT_FALSE(launch.stepReports(10302).empty());
    });
  }
}

}  // namespace
}  // namespace facadetest
