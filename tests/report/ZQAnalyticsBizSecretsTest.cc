// No report and no tracker event carries the login token, a signing secret or a service key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/AttributionTracker.h"
#include "kits/KitRecorder.h"
#include "platform/codec/Json.h"
#include "platform/ui/Application.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Pump.h"

namespace reporttest {
namespace {

using platform::Dictionary;
using platform::Value;

// A distinctive text, so finding it in an output can only mean that the token itself got there.
constexpr char kLoginToken[] = "login-token-7f3a";
// Service keys of the configuration, each a value no report may hold.
const Dictionary kServiceKeys{{"twitter_app_secret", "twitter-secret-81c2"},
                              {"aihelp_apiKey", "aihelp-key-55d0"},
                              {"AppsFlyerDevKey", "appsflyer-key-0b9e"},
                              {"jgpush_app_token", "jgpush-token-e41f"}};

// Plants each service key in the configuration. The test builds its search list from the same
// dictionary, so a key added there is both planted and searched for.
Dictionary configurationWithEverySecret() {
  Dictionary configuration = baseConfiguration();
  for (const auto& [key, value] : kServiceKeys) configuration.set(key, value);
  return configuration;
}

class ReportSecretsTest : public ReportTest {
 protected:
  ReportSecretsTest() : ReportTest(configurationWithEverySecret()) {}
};

TEST_F(ReportSecretsTest, NoReportOrEventCarriesASecret) {
  ZQCache::saveToken(kLoginToken);
  ZQSDKInfoModel::singleton().setUserID("u-1");
  // The kits are set up first so that they record the event below; a kit without records would
  // have nothing to search.
  testDevice.writeBundlePlist("GoogleService-Info.plist",
                              Dictionary{{"GOOGLE_APP_ID", "1:1:ios:1"}});
  ZQSDK_Firebase_Processor::initFirebaseSDK({}, {});
  kits::AttributionTracker::shared().setDevKey("attribution-dev-key");
  kits::AttributionTracker::shared().setAppId("id000000001");
  kits::AttributionTracker::shared().start();

  ZQAnalyticsBiz analytics;
  analytics.application(platform::Application::shared(), {});
  ZQAnalyticsBiz::activeReport();
  // The whole configuration is sent as the extension after configWithoutSecrets() has filtered it,
  // so a service key that the filter lets through would show up in the trace body.
  ZQAnalyticsBiz::SDKAnalyticsReport(10002,
                                     ZQCache::configWithoutSecrets(ZQCache::getConfigInfo()));
  ASSERT_TRUE(ZQAnalyticsBiz::gameStepReport(
      Dictionary{{"area_id", "a1"}, {"step_info", Dictionary{{"step_id", 1}, {"cid", "9"}}}}));
  ASSERT_TRUE(ZQAnalyticsBiz::gameErrReport(Dictionary{{"err_msg", "e"}}));
  ASSERT_TRUE(ZQAnalyticsBiz::gameAdCashReport(Dictionary{{"ad_cash", "1"}}));
  analytics.eventReportWithChannel(7, "level_up", Dictionary{{"level", 2}});
  analytics.FaceBookPurchaseReport(0.99, "USD");

  // The results are not used. The calls stand here so that these reports are among the traces
  // before sim.traces() is read.
  received(kActivationPath, 1);
  received(kGameStepPath, 1);
  received(kGameErrorPath, 1);
  received(kAdCashPath, 1);
  // Two step reports are expected: the direct one with step 10002 and the one that
  // eventReportWithChannel() makes for its event.
  ASSERT_EQ(received(PublisherSim::kStepReportPath, 2).size(), 2u);

  std::vector<std::string> secrets = {kLoginToken, PublisherSim::kAppSecret,
                                      PublisherSim::kToolSecret};
  for (const auto& [key, value] : kServiceKeys) secrets.push_back(value.textOr());
  std::vector<std::pair<std::string, std::string>> outputs;
  // If the traces cannot be written as JSON the text becomes empty, which the check in the loop
  // below turns into a failure.
  outputs.emplace_back("trace server",
                       platform::json::writeCompact(Value(sim.traces())).value_or(""));
  for (const char* kit : {"analytics", "facebook", "firebase", "attribution"}) {
    outputs.emplace_back(kit, fileContents(kits::KitRecorder::pathOf(kit)));
  }
  for (const auto& [where, text] : outputs) {
    // An empty output would pass any search for secrets, so it stops the test here.
    ASSERT_FALSE(text.empty()) << where;
    for (const std::string& secret : secrets) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " reached " << where;
    }
  }
  // Beyond the known token value, the properties must not even have a "token" key, whatever it
  // might hold.
  for (const Dictionary& event : kits::KitRecorder::read("analytics", "track")) {
    EXPECT_FALSE(event["properties"].dictionary()->contains("token")) << event["event"].textOr();
  }
}

}  // namespace
}  // namespace reporttest
