/*
 * Takes the Firebase client through configuring and logging events. Its options come from a
 * property list in the main bundle of the test device, so a case writes that file before it calls
 * configure(). Failures are thrown as runtime errors and also recorded, whereas an event logged
 * before configuring is merely marked as ignored. The cases check the exception, the client's
 * state and the record together.
 */
#include "kits/FirebaseApp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kits/KitRecorder.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

class FirebaseAppTest : public TestDeviceFixture {
 protected:
  FirebaseAppTest() { resetProcessSingletons(); }
  ~FirebaseAppTest() override { resetProcessSingletons(); }

  void addServicePropertyList() const {
    // Has to run before configure(), which reads the file at that time.
    testDevice.writeBundlePlist("GoogleService-Info.plist",
                                Dictionary{{"project", "sarvendel-test"}});
  }
  static std::vector<Dictionary> records(std::string_view call) {
    return kits::KitRecorder::read("firebase", call);
  }
  // The reason of the exception `call` throws, "" when it throws none.
  template <typename Call>
  static std::string thrownReason(Call call) {
    // Catches runtime errors alone; an exception of another type leaves the helper and fails the
    // test. As "" stands for no exception, comparing with "" is enough to tell whether the call
    // threw.
    try {
      call();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  kits::FirebaseApp& app = kits::FirebaseApp::shared();
};

TEST_F(FirebaseAppTest, ConfiguresFromTheServicePropertyListOfTheMainBundle) {
  addServicePropertyList();
  // Crash collection can be switched on before the client is configured, and configure() leaves it
  // on.
  app.setCrashCollectionEnabled(true);
  app.configure();

  EXPECT_TRUE(app.isConfigured());
  EXPECT_TRUE(app.isCrashCollectionEnabled());
  EXPECT_EQ(app.options()["project"], Value("sarvendel-test"));
  std::vector<Dictionary> all = kits::KitRecorder::read("firebase");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["call"], Value("setCrashCollectionEnabled"));
  EXPECT_EQ(all[0]["enabled"], Value(true));
  EXPECT_EQ(all[1]["servicePropertyList"],
            Value(testDevice.bundlePath() + "/GoogleService-Info.plist"));
}

TEST_F(FirebaseAppTest, RefusesToConfigureWithoutAUsableServicePropertyList) {
  // The file is missing at first, then unreadable as a property list, then a valid list whose root
  // is an array and not a dictionary. A failed attempt leaves the client unconfigured, so the next
  // one gets as far as the file again.
  EXPECT_NE(thrownReason([&] { app.configure(); }).find("GoogleService-Info.plist"),
            std::string::npos);
  EXPECT_FALSE(app.isConfigured());

  testDevice.writeBundleFile("GoogleService-Info.plist", "not a property list");
  EXPECT_NE(thrownReason([&] { app.configure(); }), "");
  EXPECT_FALSE(app.isConfigured());

  testDevice.writeBundlePlist("GoogleService-Info.plist", platform::Array{Value(1)});
  EXPECT_NE(thrownReason([&] { app.configure(); }), "");
  EXPECT_FALSE(app.isConfigured());

  std::vector<Dictionary> configures = records("configure");
  ASSERT_EQ(configures.size(), 3u);
  // One entry per attempt, each with its error as text.
  for (const Dictionary& r : configures) EXPECT_TRUE(r["error"].isText());
}

TEST_F(FirebaseAppTest, ASecondConfigureThrowsAndKeepsTheFirst) {
  addServicePropertyList();
  app.configure();
  // The file now names another project, so options taken from a second reading would show up as
  // "other".
  testDevice.writeBundlePlist("GoogleService-Info.plist", Dictionary{{"project", "other"}});

  EXPECT_NE(thrownReason([&] { app.configure(); }), "");
  EXPECT_TRUE(app.isConfigured());
  EXPECT_EQ(app.options()["project"], Value("sarvendel-test"));
}

TEST_F(FirebaseAppTest, EventsBeforeConfigureAreDropped) {
  // Nothing is thrown here; the entry keeps the parameters and says why the event went nowhere.
  app.logEvent("level_up", {{"level", 2}});

  std::vector<Dictionary> events = records("logEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["ignored"], Value("not configured"));
  EXPECT_EQ(events[0]["parameters"], Value(Dictionary{{"level", 2}}));
}

TEST_F(FirebaseAppTest, EventsOfAConfiguredClientAreTaken) {
  addServicePropertyList();
  app.configure();
  app.logEvent("level_up", {{"level", 2}});

  std::vector<Dictionary> events = records("logEvent");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], Value("level_up"));
  EXPECT_FALSE(events[0].contains("ignored"));
  EXPECT_FALSE(events[0].contains("error"));
}

TEST_F(FirebaseAppTest, AScriptedEventFailureThrowsItsReason) {
  addServicePropertyList();
  app.configure();
  // Set after configuring, as an event of an unconfigured client would be dropped before any
  // scripted failure could show.
  testDevice.device().setSettingForTesting("firebaseEventFailure", "parameter value too long");

  EXPECT_EQ(thrownReason([&] { app.logEvent("level_up", {}); }), "parameter value too long");
  EXPECT_EQ(records("logEvent").back()["error"], Value("parameter value too long"));

  // A null setting takes the script away, and the same call goes through: the failure did not stay
  // with the client.
  testDevice.device().setSettingForTesting("firebaseEventFailure", Value());
  EXPECT_EQ(thrownReason([&] { app.logEvent("level_up", {}); }), "");
}

}  // namespace
