// The first-activation report, the event fan-out, the launch hook and the hand-offs to the kits,
// as the trace server and the kits' records see them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/KitRecorder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pump.h"

namespace reporttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Starts the analytics tracker by hand, since these tests call activeReport() directly and do not
// run the launch hook that would otherwise start it.
class ActivationTest : public ReportTest {
 protected:
  ActivationTest() {
    ZQSDKInfoModel::singleton().setNetType("4G");
    kits::AnalyticsTracker::shared().start("0123456789abcdef0123456789abcdef",
                                           "https://receiver.sarvendel.test");
  }

  // Counts by event name, so other tracked events do not disturb the result. It reads the records
  // on the device, so the count also spans a resetProcessState() in the middle of a test.
  static size_t trackedActivations() {
    size_t count = 0;
    for (const Dictionary& r : kits::KitRecorder::read("analytics", "track")) {
      if (r["event"] == Value("activate_log")) ++count;
    }
    return count;
  }
};

TEST_F(ActivationTest, TheAcknowledgementEndsTheReportsForGood) {
  // With a token saved, the check further down that the tracked properties hold no "token" has
  // something to catch.
  ZQCache::saveToken("login-token-1");
  ASSERT_FALSE(ZQCache::boolForKey(kFirstActiveKey));

  ZQAnalyticsBiz::activeReport();

  const std::vector<Dictionary> bodies = received(kActivationPath, 1);
  ASSERT_EQ(bodies.size(), 1u);
  const Dictionary& body = bodies[0];
  const Dictionary device = ZQAnalyticsBiz::getDeviceInfo();
  // The server receives each device value in its text form, so the expected side is converted with
  // describe() before the comparison.
  for (const auto& [key, value] : device) EXPECT_EQ(body[key], Value(value.describe())) << key;
  EXPECT_EQ(body["nettype"], Value("4G"));
  EXPECT_EQ(body["platform_id"], Value("p-9"));
  EXPECT_EQ(body["mac"], Value("mac_address"));
  EXPECT_EQ(body["nation"], Value(ZQDeviceBiz::getCountry()));
  // The tolerance allows for the time that passes between building the report and this check.
  EXPECT_NEAR(body["op_time"].doubleValue(),
              static_cast<double>(ZQSDKInfoModel::singleton().serverTime()), 5);

  const std::vector<Dictionary> tracks = kits::KitRecorder::read("analytics", "track");
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0]["event"], Value("activate_log"));
  const Value& properties = tracks[0]["properties"];
  EXPECT_EQ(properties["mac"], Value("mac_address"));
  // The tracked copy carries the signing fields of the request but leaves out the login token.
  EXPECT_TRUE(properties["sign"].isText());
  EXPECT_TRUE(properties["timestamp"].isText());
  EXPECT_FALSE(properties.dictionary()->contains("token"));

  // The simulator acknowledges with "code" 1; the flag is stored where a restart finds it.
  ASSERT_TRUE(pumpUntil([] { return ZQCache::boolForKey(kFirstActiveKey); }));
  EXPECT_EQ(platform::KeyValueStore::open("ZQCache")->get(kFirstActiveKey), Value(true));

  // A new process on the same device reports nothing any more.
  resetProcessState();
  // The tracker runs again before the second attempt; otherwise an unchanged event count could
  // simply come from a stopped tracker.
  kits::AnalyticsTracker::shared().start("0123456789abcdef0123456789abcdef",
                                         "https://receiver.sarvendel.test");
  ZQAnalyticsBiz::activeReport();
  // This step report shows that the new process does reach the server, so the activation count
  // staying at one means that no second activation was sent.
  ZQAnalyticsBiz::SDKAnalyticsReport(90201, Value());
  ASSERT_FALSE(receivedStep(90201).empty());
  EXPECT_EQ(received(kActivationPath, 1).size(), 1u);
  EXPECT_EQ(trackedActivations(), 1u);
}

TEST_F(ActivationTest, AnAnswerOtherThanOneLeavesTheFlagUnset) {
  // The fault covers a single request. The first report is answered with code 200, which would be
  // a success as an HTTP status but is not the 1 that sets the flag; the second report gets the
  // simulator's usual answer.
  sim.armFault({{"path", kActivationPath},
                {"mode", "code"},
                {"code", 200},
                {"count", 1},
                {"handled", true}});
  // The answer's log line tells when the answer has been handled.
  ZQSDKInfoModel::singleton().setCanlog(true);
  ZQSDKInfoModel::singleton().setCanTrace_log(true);
  {
    StdoutCapture output;
    ZQAnalyticsBiz::activeReport();
    ASSERT_TRUE(pumpUntil([&] { return output.contains("successresponseObject"); }));
  }
  // This is meaningful only after the wait above: before the answer has been handled the flag
  // would be unset in any case.
  EXPECT_FALSE(ZQCache::boolForKey(kFirstActiveKey));

  // So the next lookup reports again, and this time the server acknowledges.
  ZQAnalyticsBiz::activeReport();
  EXPECT_EQ(received(kActivationPath, 2).size(), 2u);
  EXPECT_TRUE(pumpUntil([] { return ZQCache::boolForKey(kFirstActiveKey); }));
  // The tracker event goes out with each attempt and does not wait for an acknowledgement, so the
  // refused report counts as well.
  EXPECT_EQ(trackedActivations(), 2u);
}

// Prepares Firebase and the attribution kit so that events sent through the channels can be
// recorded and then compared per kit.
class EventFanOutTest : public ReportTest {
 protected:
  EventFanOutTest() {
    // Firebase takes its app settings from this bundle file, so it has to exist before the
    // initialisation below.
    testDevice.writeBundlePlist("GoogleService-Info.plist",
                                Dictionary{{"GOOGLE_APP_ID", "1:100:ios:abc"}});
    ZQSDK_Firebase_Processor::initFirebaseSDK({}, {});
    kits::AttributionTracker& attribution = kits::AttributionTracker::shared();
    attribution.setDevKey("attribution-dev-key");
    attribution.setAppId("id000000001");
    attribution.start();
  }

  // The kits that got the event `key`, from their records.
  static std::set<std::string> receivers(const std::string& key) {
    // Being a set, the result tells which kits got the event and not how often. A record without
    // an "event" matches no key and has to be looked for separately.
    std::set<std::string> kits;
    for (const Dictionary& r : kits::KitRecorder::read("facebook", "logEvent")) {
      if (r["event"] == Value(key)) kits.insert("facebook");
    }
    for (const Dictionary& r : kits::KitRecorder::read("firebase", "logEvent")) {
      if (r["event"] == Value(key)) kits.insert("firebase");
    }
    for (const Dictionary& r : kits::KitRecorder::read("attribution", "logEvent")) {
      if (r["event"] == Value(key)) kits.insert("attribution");
    }
    return kits;
  }

  ZQAnalyticsBiz analytics;
};

// One channel number and the exact set of kits whose records must show the event sent through it.
struct ChannelCase {
  int64_t channel;
  std::set<std::string> receivers;
};

TEST_F(EventFanOutTest, EveryChannelReachesItsServicesAndReportsTheStep) {
  // Channels 1, 2 and 6 each address one kit, 7 and 0 address all three, and 24 addresses none.
  // The step is still reported for channel 24, because the server's bodies are compared with all
  // six cases below.
  const ChannelCase cases[] = {
      {1, {"firebase"}},
      {2, {"facebook"}},
      {6, {"attribution"}},
      {24, {}},
      {7, {"facebook", "firebase", "attribution"}},
      {0, {"facebook", "firebase", "attribution"}},
  };
  for (const ChannelCase& c : cases) {
    // The channel number is part of the key, as in "event_24", so the cases can share the record
    // files and still be told apart.
    const std::string key = "event_" + std::to_string(c.channel);
    analytics.eventReportWithChannel(c.channel, key, Dictionary{{"level", 3}, {"key", key}});
  }
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.channel);
    const std::string key = "event_" + std::to_string(c.channel);
    EXPECT_EQ(receivers(key), c.receivers);
  }
  for (const Dictionary& r : kits::KitRecorder::read("facebook", "logEvent")) {
    EXPECT_EQ(r["parameters"]["level"], Value(3));
  }
  for (const Dictionary& r : kits::KitRecorder::read("attribution", "logEvent")) {
    EXPECT_EQ(r["values"]["level"], Value(3));
    // An "error" entry would mean that the attribution kit recorded the call but did not accept
    // it.
    EXPECT_FALSE(r.contains("error"));
  }

  // The comparison ignores the order in which the reports arrive, while a multiset still notices
  // one that is missing or sent twice.
  std::multiset<std::string> extends;
  const std::vector<Dictionary> steps = received(PublisherSim::kStepReportPath, std::size(cases));
  for (const Dictionary& body : steps) {
    // All channels report under the same step number; only the extension tells the events apart.
    EXPECT_EQ(body["step"], Value("10401"));
    extends.insert(body["extend"].textOr());
  }
  std::multiset<std::string> expected;
  for (const ChannelCase& c : cases) {
    // The extension is compact JSON text in the order in which the info was filled, for example
    // {"level":3,"key":"event_7"}.
    expected.insert("{\"level\":3,\"key\":\"event_" + std::to_string(c.channel) + "\"}");
  }
  EXPECT_EQ(extends, expected);
}

TEST_F(EventFanOutTest, AnInfoThatIsNoDictionaryReachesTheServicesWithoutParameters) {
  analytics.eventReportWithChannel(7, "bare_event", Value("not a dictionary"));

  // Firebase is missing although channel 7 includes it: with an info that is no dictionary, no
  // Firebase record carries this key. The other two kits still get the event.
  EXPECT_EQ(receivers("bare_event"), (std::set<std::string>{"facebook", "attribution"}));
  const std::vector<Dictionary> steps = received(PublisherSim::kStepReportPath, 1);
  ASSERT_EQ(steps.size(), 1u);
  // The text that is useless as event parameters still reaches the trace server unchanged as the
  // extension.
  EXPECT_EQ(steps[0]["extend"], Value("not a dictionary"));
}

TEST_F(EventFanOutTest, AnEventWithoutKeyIsLoggedAsNullAndReachesEveryServiceNameless) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  // The capture has to be in place before the call, because the log line is written while the
  // event is being reported.
  StdoutCapture output;

  analytics.eventReportWithChannel(7, Value(), Dictionary{{"level", 4}});

  EXPECT_TRUE(output.contains("channel:7 eventKey:(null) info:{\"level\":4}")) << output.text();
  for (const char* kit : {"facebook", "firebase", "attribution"}) {
    // receivers() finds events by key and cannot see a nameless one, so the records are counted
    // directly.
    const std::vector<Dictionary> events = kits::KitRecorder::read(kit, "logEvent");
    ASSERT_EQ(events.size(), 1u) << kit;
    EXPECT_FALSE(events[0].contains("event")) << kit;
  }
}

TEST_F(EventFanOutTest, AnAttributionErrorIsLogged) {
  // This device setting gives the attribution kit an error to answer with, so the failure path
  // runs without a real service.
  testDevice.device().setSettingForTesting(
      "attributionEventError", Dictionary{{"code", 41}, {"message", "event quota exceeded"}});
  ZQSDKInfoModel::singleton().setCanlog(true);
  StdoutCapture output;

  analytics.eventReportWithChannel(6, "quota_event", Dictionary{{"n", 1}});

  // The error is waited for by pumping, so the test does not depend on it being logged before the
  // reporting call returns.
  EXPECT_TRUE(pumpUntil([&] { return output.contains("event quota exceeded"); })) << output.text();
}

TEST_F(EventFanOutTest, PurchaseAttributionIdAndOpenedUrls) {
  testDevice.device().setSettingForTesting("attributionDeviceId",
                                           "1700000000000-1234567890123456789");

  analytics.FaceBookPurchaseReport(4.99, "USD");
  // The return value alone would not show that the URL was passed on, so the attribution kit's
  // record is checked below for both the URL and its options.
  const bool handled =
      analytics.handleURL(platform::Url{"sarvendel://open?x=1"}, platform::Application::shared(),
                          Dictionary{{"source", "mail"}});

  EXPECT_TRUE(handled);
  EXPECT_EQ(analytics.getAppsFlyerID(), "1700000000000-1234567890123456789");
  const std::vector<Dictionary> purchases = kits::KitRecorder::read("facebook", "logPurchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["amount"], Value(4.99));
  EXPECT_EQ(purchases[0]["currency"], Value("USD"));
  const std::vector<Dictionary> urls = kits::KitRecorder::read("attribution", "handleOpenURL");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], Value("sarvendel://open?x=1"));
  EXPECT_EQ(urls[0]["options"], Value(Dictionary{{"source", "mail"}}));
}

class LaunchTest : public ReportTest {};

TEST_F(LaunchTest, TheLaunchHookStartsTheTrackerFromTheConfiguration) {
  ZQAnalyticsBiz analytics;
  analytics.application(platform::Application::shared(), {});

  kits::AnalyticsTracker& tracker = kits::AnalyticsTracker::shared();
  EXPECT_TRUE(tracker.isStarted());
  EXPECT_EQ(tracker.appId(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(tracker.serverUrl(), "https://receiver.sarvendel.test");
  EXPECT_EQ(tracker.debugMode(), 2);
  EXPECT_EQ(tracker.distinctId(), ZQDeviceBiz::getDeviceInfo()["uuid"].textOr());
  // Two empty texts would satisfy the comparison above, so the identifier is also required to hold
  // something.
  EXPECT_FALSE(tracker.distinctId().empty());
}

// Erases the keys instead of blanking them, so the launch hook meets settings that are absent.
Dictionary configurationWithoutTracker() {
  Dictionary configuration = baseConfiguration();
  configuration.erase("thinkingdata_app_id");
  configuration.erase("thinkingdata_server_url");
  return configuration;
}

class LaunchWithoutTrackerSettingsTest : public ReportTest {
 protected:
  // The configuration is passed to the base constructor because it is written to the app's
  // configuration file there; changing it in the test body would be too late.
  LaunchWithoutTrackerSettingsTest() : ReportTest(configurationWithoutTracker()) {}
};

TEST_F(LaunchWithoutTrackerSettingsTest, LeavesTheTrackerStopped) {
  ZQAnalyticsBiz analytics;
  analytics.application(platform::Application::shared(), {});

  EXPECT_FALSE(kits::AnalyticsTracker::shared().isStarted());
  const std::vector<Dictionary> starts = kits::KitRecorder::read("analytics", "start");
  // The hook does call the tracker, which records the attempt with an "ignored" entry and stays
  // stopped.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].contains("ignored"));
}

TEST_F(LaunchTest, TheDeviceRecordIsBuiltOnceForConcurrentFirstCallers) {
  // The identifier is set before any thread asks for the device record, since a record that is
  // built once would not pick it up later.
  testDevice.device().setSettingForTesting("attributionDeviceId",
                                           "1700000000000-0000000000000000042");
  // The vector has its full size before the threads start. Each thread writes only to its own
  // element, and no reference is invalidated by growth, so no lock is needed.
  std::vector<Dictionary> records(8);
  std::vector<std::thread> threads;
  for (Dictionary& record : records) {
    threads.emplace_back([&record] { record = ZQAnalyticsBiz::getDeviceInfo(); });
  }
  for (std::thread& thread : threads) thread.join();

  const Dictionary device = ZQDeviceBiz::getDeviceInfo();
  const Dictionary& first = records[0];
  EXPECT_EQ(first["system"], Value("ios"));
  EXPECT_EQ(first["language"], Value(ZQDeviceBiz::getCurrentLanguage()));
  EXPECT_EQ(first["game_id"], Value("g-7"));
  EXPECT_EQ(first["runm"], Value(ZQDeviceBiz::getTotalMemorySize()));
  EXPECT_EQ(first["devres"], Value("390*844"));
  EXPECT_EQ(first["cpunum"], ZQDeviceBiz::getCpuInfo()["cpunum"]);
  // The report uses its own names for some device values: "udid" is the device's "uuid", "os" its
  // "systemVersion" and "device" its "model".
  EXPECT_EQ(first["udid"], device["uuid"]);
  EXPECT_EQ(first["os"], device["systemVersion"]);
  EXPECT_EQ(first["device"], device["model"]);
  EXPECT_EQ(first["sdkId"], Value("1700000000000-0000000000000000042"));
  EXPECT_EQ(first["netcode"], device["netcode"]);
  // Each caller must get the complete record; one that saw it half built would differ from the
  // first.
  for (const Dictionary& record : records) EXPECT_EQ(record, first);
}

}  // namespace
}  // namespace reporttest
