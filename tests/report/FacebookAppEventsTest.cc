/*
 * Checks two process-wide objects, the kit and its app events, that write to one shared "facebook"
 * record. State set on them, such as the user id, is copied into later records, so the order of
 * calls decides what an entry contains. The cases make calls in a chosen order and read the record
 * back.
 */
#include "kits/FacebookAppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/FacebookKit.h"
#include "kits/KitRecorder.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Both singletons are reset around each case, so no user id or switch carries over to the next.
class FacebookKitTest : public TestDeviceFixture {
 protected:
  FacebookKitTest() { resetProcessSingletons(); }
  ~FacebookKitTest() override { resetProcessSingletons(); }
  static std::vector<Dictionary> records(std::string_view call) {
    return kits::KitRecorder::read("facebook", call);
  }

  kits::FacebookKit& kit = kits::FacebookKit::shared();
  kits::FacebookAppEvents& events = kits::FacebookAppEvents::shared();
};

TEST_F(FacebookKitTest, StartUpCallsLandInTheKitsOneFileInOrder) {
  kit.didFinishLaunching({{"launchKey", "x"}});
  events.setUserID("1001");
  kit.setAdvertiserTrackingEnabled(true);
  kit.setAutoLogAppEventsEnabled(true);
  kit.setAdvertiserIDCollectionEnabled(true);
  events.activateApp();

  EXPECT_TRUE(kit.isLaunched());
  EXPECT_TRUE(kit.isAdvertiserTrackingEnabled());
  EXPECT_TRUE(kit.isAutoLogAppEventsEnabled());
  EXPECT_TRUE(kit.isAdvertiserIDCollectionEnabled());
  std::vector<std::string> calls;
  // Read without a call name, the record shows how the calls of both objects interleave.
  for (const Dictionary& r : kits::KitRecorder::read("facebook")) calls.push_back(r["call"].textOr());
  EXPECT_EQ(calls, (std::vector<std::string>{"didFinishLaunching", "setUserID",
                                             "setAdvertiserTrackingEnabled",
                                             "setAutoLogAppEventsEnabled",
                                             "setAdvertiserIDCollectionEnabled", "activateApp"}));
  EXPECT_EQ(records("didFinishLaunching")[0]["launchOptions"], Value(Dictionary{{"launchKey", "x"}}));
  EXPECT_EQ(records("activateApp")[0]["userID"], Value("1001"));
}

TEST_F(FacebookKitTest, EventsAndPurchasesCarryTheUserIdOfTheirMoment) {
  events.logEvent("before_login", {{"k", "v"}});
  events.setUserID("1001");
  events.logPurchase(0.99, "USD", {{"sku", "gem.1"}});
  // An empty id clears the user. Later entries then have no userID key at all, just like those
  // made before the first id was set, while the purchase in between keeps "1001".
  events.setUserID("");
  events.logEvent("after_clear");

  EXPECT_EQ(events.userID(), "");
  std::vector<Dictionary> logged = records("logEvent");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0]["event"], Value("before_login"));
  EXPECT_EQ(logged[0]["parameters"], Value(Dictionary{{"k", "v"}}));
  EXPECT_FALSE(logged[0].contains("userID"));
  EXPECT_FALSE(logged[1].contains("userID"));

  std::vector<Dictionary> purchases = records("logPurchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["amount"], Value(0.99));
  EXPECT_EQ(purchases[0]["currency"], Value("USD"));
  EXPECT_EQ(purchases[0]["parameters"], Value(Dictionary{{"sku", "gem.1"}}));
  EXPECT_EQ(purchases[0]["userID"], Value("1001"));
}

TEST_F(FacebookKitTest, OpenUrlTakesOnlyItsOwnScheme) {
  struct Case {
    const char* url;
    bool handled;
  };
  // The scheme is matched with regard to case: "fb123456" is taken, "FB123" is not. An empty
  // address is turned down without failing.
  for (const Case& c : {Case{"fb123456://authorize?x=1", true}, Case{"FB123://authorize", false},
                        Case{"vk123://authorize", false}, Case{"", false}}) {
    EXPECT_EQ(kit.openURL(platform::Url{c.url}, {{"source", "app"}}), c.handled) << c.url;
    // A link that is turned down is recorded too, so the last entry belongs to the current case.
    Dictionary last = records("openURL").back();
    EXPECT_EQ(last["url"], Value(c.url));
    EXPECT_EQ(last["handled"], Value(c.handled));
    EXPECT_EQ(last["options"], Value(Dictionary{{"source", "app"}}));
  }
}

}  // namespace
