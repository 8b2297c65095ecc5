/*
 * Exercises the analytics client through its process-wide instance and reads back what it wrote to
 * the "analytics" record. Calls are recorded whether or not they take effect; one that had no
 * effect carries an "ignored" entry with the reason. The cases therefore compare two things, the
 * state the tracker reports and the records it left. Since the instance outlives a case, the
 * fixture resets it before and after.
 */
#include "kits/AnalyticsTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/KitRecorder.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

// A project id and receiver of the shape the configuration holds; nothing is sent anywhere.
constexpr const char* kAppId = "0123456789abcdef0123456789abcdef";
// It has to be https, as a start with any other scheme is refused.
constexpr const char* kReceiver = "https://receiver.test/analytics";

class AnalyticsTrackerTest : public TestDeviceFixture {
 protected:
  AnalyticsTrackerTest() { resetProcessSingletons(); }
  ~AnalyticsTrackerTest() override { resetProcessSingletons(); }

  // Narrows the record to one kind of call, oldest first, so back() is the latest; reading without
  // a call name gives the whole sequence.
  static std::vector<Dictionary> records(std::string_view call) {
    return kits::KitRecorder::read("analytics", call);
  }

  kits::AnalyticsTracker& tracker = kits::AnalyticsTracker::shared();
};

TEST_F(AnalyticsTrackerTest, EventsCarryTheDeviceAndTheLoggedInAccount) {
  tracker.start(kAppId, kReceiver, {.debugMode = 2});
  tracker.identify("device-uuid");
  tracker.track("activate_log", {{"mac", "mac_address"}});
  tracker.login("42");
  tracker.track("tb_wguide_log", {{"step_id", 7}});
  tracker.logout();
  tracker.track("after_logout");

  EXPECT_TRUE(tracker.isStarted());
  EXPECT_EQ(tracker.appId(), kAppId);
  EXPECT_EQ(tracker.serverUrl(), kReceiver);
  EXPECT_EQ(tracker.debugMode(), 2);
  EXPECT_EQ(tracker.distinctId(), "device-uuid");
  EXPECT_EQ(tracker.accountId(), "");

  std::vector<Dictionary> all = kits::KitRecorder::read("analytics");
  std::vector<std::string> calls;
  for (const Dictionary& r : all) calls.push_back(r["call"].textOr());
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "identify", "track", "login", "track",
                                             "logout", "track"}));
  EXPECT_EQ(all[0]["appId"], Value(kAppId));
  EXPECT_EQ(all[0]["serverUrl"], Value(kReceiver));
  EXPECT_EQ(all[0]["debugMode"], Value(2));

  std::vector<Dictionary> tracks = records("track");
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[0]["event"], Value("activate_log"));
  EXPECT_EQ(tracks[0]["properties"], Value(Dictionary{{"mac", "mac_address"}}));
  EXPECT_EQ(tracks[0]["distinctId"], Value("device-uuid"));
  // Without a login the key is absent rather than empty. Of the three tracks, the first precedes
  // login("42"), the second follows it and the third comes after logout(), so just the second has
  // an accountId.
  EXPECT_FALSE(tracks[0].contains("accountId"));
  EXPECT_EQ(tracks[1]["accountId"], Value("42"));
  EXPECT_FALSE(tracks[2].contains("accountId"));
  for (const Dictionary& r : all) EXPECT_FALSE(r.contains("ignored")) << r["call"].textOr();
}

TEST_F(AnalyticsTrackerTest, CallsBeforeTheStartChangeNothing) {
  tracker.identify("early-device");
  tracker.login("7");
  tracker.track("early_event", {{"k", 1}});
  tracker.setUserProperties({{"level", 3}});
  tracker.logout();

  EXPECT_FALSE(tracker.isStarted());
  EXPECT_EQ(tracker.distinctId(), "");
  EXPECT_EQ(tracker.accountId(), "");
  std::vector<Dictionary> all = kits::KitRecorder::read("analytics");
  ASSERT_EQ(all.size(), 5u);
  // The five early calls are all kept in the record, with their arguments, though none changed the
  // tracker.
  for (const Dictionary& r : all) EXPECT_EQ(r["ignored"], Value("not started")) << r["call"].textOr();
  EXPECT_EQ(records("track")[0]["properties"], Value(Dictionary{{"k", 1}}));

  tracker.start(kAppId, kReceiver);
  tracker.track("late_event");
  // The early track is still in the record, so the late one is taken from the end.
  const Dictionary late = records("track").back();
  EXPECT_FALSE(late.contains("ignored"));
  EXPECT_FALSE(late.contains("distinctId")) << "the early identify was not kept";
  EXPECT_FALSE(late.contains("accountId"));
}

TEST_F(AnalyticsTrackerTest, RefusedStartsLeaveTheTrackerStopped) {
  struct Case {
    const char* appId;
    const char* serverUrl;
    const char* reason;
  };
  for (const Case& c : {Case{"", kReceiver, "no app id"},
                        Case{kAppId, "", "server URL is not https"},
                        Case{kAppId, "http://receiver.test", "server URL is not https"}}) {
    // The cases share one tracker without a reset between them. This works because a refused start
    // leaves it stopped; otherwise the next case would be refused as "already started" and show
    // the wrong reason.
    tracker.start(c.appId, c.serverUrl);
    EXPECT_FALSE(tracker.isStarted()) << c.appId << " " << c.serverUrl;
    EXPECT_EQ(records("start").back()["ignored"], Value(c.reason));
  }
}

TEST_F(AnalyticsTrackerTest, TheFirstStartHolds) {
  tracker.start(kAppId, kReceiver, {.debugMode = 2});
  // Both arguments are acceptable in themselves, so the refusal can come just from the earlier
  // start. The options are left out to show that debugMode stays 2 and does not return to its
  // default.
  tracker.start("ffffffffffffffffffffffffffffffff", "https://other.test");

  EXPECT_EQ(tracker.appId(), kAppId);
  EXPECT_EQ(tracker.serverUrl(), kReceiver);
  EXPECT_EQ(tracker.debugMode(), 2);
  EXPECT_EQ(records("start").back()["ignored"], Value("already started"));
}

TEST_F(AnalyticsTrackerTest, AnEmptyAccountIdKeepsTheAccountLoggedIn) {
  tracker.start(kAppId, kReceiver);
  tracker.login("42");
  // An empty id is refused and is no way to log out; logout() is.
  tracker.login("");

  EXPECT_EQ(tracker.accountId(), "42");
  EXPECT_EQ(records("login").back()["ignored"], Value("empty account id"));
}

TEST_F(AnalyticsTrackerTest, UserPropertiesAreRecordedWithTheIds) {
  tracker.start(kAppId, kReceiver);
  tracker.identify("device-uuid");
  tracker.setUserProperties({{"vip", true}});

  std::vector<Dictionary> set = records("setUserProperties");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0]["properties"], Value(Dictionary{{"vip", true}}));
  EXPECT_EQ(set[0]["distinctId"], Value("device-uuid"));
}

}  // namespace
