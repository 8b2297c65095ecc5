/*
 * Supplies the report tests' base configuration and resets the process-wide singletons at both
 * ends of a test. The first reset runs after the base fixture has been constructed with the
 * configuration, the second before that base is destroyed.
 */
#include "tests/report/ReportTestSupport.h"

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/FacebookAppEvents.h"
#include "kits/FirebaseApp.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/ProcessState.h"

namespace reporttest {

platform::Dictionary baseConfiguration() {
  return PublisherSim::sdkConfiguration(
      {{"game_id", "g-7"},
       {"platform_id", "p-9"},
       {"adfrom", "af-1"},
       {"adfrom2", "af-2"},
       {"thinkingdata_app_id", "0123456789abcdef0123456789abcdef"},
       {"thinkingdata_server_url", "https://receiver.sarvendel.test"}});
}

ReportTest::ReportTest(const platform::Dictionary& configuration)
    : PublisherSimTest(configuration) {
  resetProcessState();
}

ReportTest::~ReportTest() { resetProcessState(); }

void ReportTest::resetProcessState() { resetProcessSingletons(); }

}  // namespace reporttest
