/*
 * Follows the attribution client from configuration through start, events, opened links and its
 * device id. Completions are posted to the main loop, so a case makes its call, checks that
 * nothing has arrived, runs the loop and then looks at the Outcome. Errors come from missing
 * configuration or from settings scripted on the test device, and both reach the completion as
 * well as the records. The device id is kept with the device rather than in the tracker, which the
 * last cases show by resetting one and reopening the other.
 */
#include "kits/AttributionTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kits/KitRecorder.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using kits::AttributionTracker;
using kits::KitError;
using platform::Dictionary;
using platform::Value;

// What a completion was handed, and where.
struct Outcome {
  // Counted rather than flagged, so that a completion called twice is noticed too.
  int calls = 0;
  Dictionary answer;
  std::optional<KitError> error;
  bool onMainThread = false;
};

class AttributionTrackerTest : public TestDeviceFixture {
 protected:
  AttributionTrackerTest() {
    platform::MainLoop::main().bindToCurrentThread();
    resetProcessSingletons();
  }
  ~AttributionTrackerTest() override {
    // Completions still waiting run here, before the singletons they may use are reset.
    platform::MainLoop::main().runUntilIdle();
    resetProcessSingletons();
  }

  // The completion holds a reference to the outcome. A case has to run the main loop before its
  // Outcome goes out of scope, or the fixture's destructor would run the completion against a dead
  // object.
  static AttributionTracker::Completion into(Outcome& outcome) {
    return [&outcome](const Dictionary& answer, const std::optional<KitError>& error) {
      ++outcome.calls;
      outcome.answer = answer;
      outcome.error = error;
      outcome.onMainThread = platform::MainLoop::main().isMainThread();
    };
  }
  void configure() {
    tracker.setDevKey("dev-key-secret-123");
    tracker.setAppId("id1234567890");
  }
  // Starts a configured tracker and lets its answer arrive.
  void startConfigured() {
    configure();
    tracker.start();
    platform::MainLoop::main().runUntilIdle();
  }
  static std::vector<Dictionary> records(std::string_view call) {
    return kits::KitRecorder::read("attribution", call);
  }

  // Declared before the override that refers to it, so it is built first and destroyed last. The
  // fraction matters: 1700000000.123 seconds become the 1700000000123 milliseconds at the front of
  // a device id.
  platform::ManualClock clock_{1700000000.123};
  platform::ScopedClockOverride clockOverride_{clock_};
  AttributionTracker& tracker = AttributionTracker::shared();
};

TEST_F(AttributionTrackerTest, StartAnswersLaterOnTheMainQueue) {
  configure();
  tracker.setDebug(true);
  Outcome outcome;
  // Starting from another thread shows that the answer is moved to the main one. The join makes
  // sure start() has returned before the count is read, so 0 means the completion was not called
  // inside it.
  std::thread([&] { tracker.start(into(outcome)); }).join();
  EXPECT_EQ(outcome.calls, 0) << "never inside the call";

  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.onMainThread);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.answer, (Dictionary{{"status", "ok"}}));
  EXPECT_TRUE(tracker.isStarted());
  EXPECT_EQ(tracker.devKey(), "dev-key-secret-123");
  EXPECT_EQ(tracker.appId(), "id1234567890");
  EXPECT_TRUE(tracker.isDebug());

  Dictionary start = records("start").at(0);
  EXPECT_EQ(start["appId"], Value("id1234567890"));
  EXPECT_EQ(start["debug"], Value(true));
  EXPECT_FALSE(start.contains("error"));
}

TEST_F(AttributionTrackerTest, TheDeveloperKeyNeverReachesTheRecords) {
  startConfigured();
  // An empty key is recorded as it is, which lets the record tell a cleared key from a hidden one.
  tracker.setDevKey("");

  // Searches the raw file, so the key would be found in whatever call or field it had slipped
  // into.
  const std::string text = fileContents(kits::KitRecorder::pathOf("attribution"));
  EXPECT_EQ(text.find("dev-key-secret-123"), std::string::npos);
  std::vector<Dictionary> keys = records("setDevKey");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]["devKey"], Value("<hidden>"));
  EXPECT_EQ(keys[1]["devKey"], Value(""));
}

TEST_F(AttributionTrackerTest, StartFailures) {
  // The first two cases each leave out one half of the configuration and share one code; the third
  // is fully configured and fails through the device's script with 1001.
  struct Case {
    const char* name;
    bool devKey;
    bool appId;
    Value script;
    int64_t code;
  };
  const Dictionary scripted{{"code", 1001}, {"message", "conversion data unavailable"}};
  for (const Case& c : {Case{"no key", false, true, Value(), AttributionTracker::kErrorNotConfigured},
                        Case{"no app id", true, false, Value(), AttributionTracker::kErrorNotConfigured},
                        Case{"scripted", true, true, scripted, 1001}}) {
    // Clears the keys of the case before; without it "no app id" would still find the one set by
    // "no key".
    tracker.resetForTesting();
    if (c.devKey) tracker.setDevKey("key");
    if (c.appId) tracker.setAppId("id1");
    // A null script means no scripted failure, so the first two cases fail on their configuration
    // alone.
    testDevice.device().setSettingForTesting("attributionStartError", c.script);
    Outcome outcome;
    tracker.start(into(outcome));
    platform::MainLoop::main().runUntilIdle();

    ASSERT_EQ(outcome.calls, 1) << c.name;
    ASSERT_TRUE(outcome.error) << c.name;
    EXPECT_EQ(outcome.error->domain, "attribution") << c.name;
    EXPECT_EQ(outcome.error->code, c.code) << c.name;
    EXPECT_TRUE(outcome.answer.empty()) << c.name;
    EXPECT_FALSE(tracker.isStarted()) << c.name;
    EXPECT_EQ(records("start").back()["error"]["code"], Value(c.code)) << c.name;
  }
  // The script supplies code and message, while the domain comes from the caller.
  EXPECT_EQ(KitError::fromScript("attribution", Value(scripted))->description(),
            "Error Domain=attribution Code=1001 \"conversion data unavailable\"");
}

TEST_F(AttributionTrackerTest, EventsNeedAStartedTracker) {
  Outcome early;
  // The refused event is recorded as well, which is why the accepted one is found at index 1
  // below.
  tracker.logEvent("purchase", {{"revenue", 0.99}}, into(early));
  platform::MainLoop::main().runUntilIdle();
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, AttributionTracker::kErrorNotStarted);

  startConfigured();
  Outcome taken;
  tracker.logEvent("purchase", {{"revenue", 0.99}}, into(taken));
  EXPECT_EQ(taken.calls, 0);
  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(taken.calls, 1);
  EXPECT_FALSE(taken.error);
  EXPECT_EQ(taken.answer, (Dictionary{{"status", "ok"}}));

  std::vector<Dictionary> events = records("logEvent");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["event"], Value("purchase"));
  EXPECT_EQ(events[1]["values"], Value(Dictionary{{"revenue", 0.99}}));
  EXPECT_FALSE(events[1].contains("error"));
}

TEST_F(AttributionTrackerTest, AScriptedEventErrorReachesTheCompletion) {
  startConfigured();
  // Set after the start and under a setting of its own, so the tracker is running and just its
  // events fail.
  testDevice.device().setSettingForTesting("attributionEventError",
                                           Dictionary{{"code", 40}, {"message", "rejected"}});
  Outcome outcome;
  tracker.logEvent("level", {}, into(outcome));
  tracker.logEvent("no_completion", {});  // an empty completion is simply not called
  platform::MainLoop::main().runUntilIdle();

  ASSERT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(*outcome.error, (KitError{"attribution", 40, "rejected"}));
  EXPECT_EQ(records("logEvent").size(), 2u);
}

TEST_F(AttributionTrackerTest, OpenedUrlsAreRecordedWithTheirOptions) {
  tracker.handleOpenURL(platform::Url{"myapp://promo?c=1"},
                        {{"sourceApplication", "com.example"}, {"url", platform::Url{"x://y"}}});

  std::vector<Dictionary> urls = records("handleOpenURL");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], Value("myapp://promo?c=1"));
  EXPECT_EQ(urls[0]["options"],
            Value(Dictionary{{"sourceApplication", "com.example"}, {"url", "x://y"}}));
}

TEST_F(AttributionTrackerTest, TheDeviceIdIsMadeOnceAndKeptWithTheDevice) {
  std::string id = tracker.deviceId();
  // "<milliseconds of the clock>-<19 digits>"
  ASSERT_EQ(id.size(), 13u + 1 + 19) << id;
  EXPECT_EQ(id.substr(0, 14), "1700000000123-");
  // Position 14 is the first after the 13 digits of the time and the dash; from there on nothing
  // but digits may follow.
  EXPECT_EQ(id.find_first_not_of("0123456789", 14), std::string::npos) << id;
  EXPECT_EQ(tracker.deviceId(), id);

  platform::Device::open(testDevice.deviceFolder());  // a restart
  // With the tracker's memory cleared, the same id can come just from what the device folder kept.
  tracker.resetForTesting();
  EXPECT_EQ(tracker.deviceId(), id);

  // The tracker is not reset this time, so a different id shows that it follows the open device
  // and not a value remembered from the last one. The original folder is opened again before the
  // case ends.
  platform::Device::open(testDevice.deviceFolder() + "-other");
  EXPECT_NE(tracker.deviceId(), id) << "another install, another id";
  platform::Device::open(testDevice.deviceFolder());
}

TEST_F(AttributionTrackerTest, TheDeviceScriptNamesTheDeviceId) {
  std::string made = tracker.deviceId();
  testDevice.device().setSettingForTesting("attributionDeviceId", "1690000000000-42");
  EXPECT_EQ(tracker.deviceId(), "1690000000000-42");
  // A scripted id covers the made one without replacing it: once the setting is empty, the earlier
  // id is back.
  testDevice.device().setSettingForTesting("attributionDeviceId", "");
  EXPECT_EQ(tracker.deviceId(), made);
}

TEST_F(AttributionTrackerTest, ConcurrentFirstUsesAgreeOnOneDeviceId) {
  std::vector<std::string> ids(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The vector has its full size beforehand and each thread writes its own slot, so the slots
    // need no lock; they are read after all threads have been joined. Eight equal ids mean that no
    // thread made one of its own.
    threads.emplace_back([&, i] { ids[i] = tracker.deviceId(); });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& id : ids) EXPECT_EQ(id, ids[0]);
}

}  // namespace
