// SDK step reports and the game's step, error and ad revenue reports, as the trace server
// receives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/AnalyticsTracker.h"
#include "kits/KitRecorder.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/task/Clock.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/LogCapture.h"

namespace reporttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Allows a JSON text in a body to be compared by its content, so spacing and escaping play no
// part.
Value parsedJson(const Value& text) { return platform::json::parse(text.textOr()); }

// Fixes the shared user and network type that the bodies are compared with, here an empty user and
// "WiFi".
class StepReportTest : public ReportTest {
 protected:
  StepReportTest() {
    ZQSDKInfoModel::singleton().setUserID("");
    ZQSDKInfoModel::singleton().setNetType("WiFi");
  }
};

// An extension as the caller passes it and the form in which the server must see it.
struct ExtendCase {
  const char* name;
  Value extend;
  Value sent;  // absent: no "extend" in the body
};

TEST_F(StepReportTest, CarriesTheBaseRecordAndTheConvertedExtension) {
  // Scalars become text, with true sent as "1", and a dictionary becomes compact JSON text. A
  // list, a null and a dictionary that JSON cannot hold leave the extension out, but the report
  // itself is still sent.
  const ExtendCase cases[] = {
      {"none", Value(), Value()},
      {"text", Value("【心跳监测失败】"), Value("【心跳监测失败】")},
      {"integer", Value(7), Value("7")},
      {"floating", Value(0.5), Value("0.5")},
      {"boolean", Value(true), Value("1")},
      {"dictionary", Value(Dictionary{{"result", Dictionary{{"code", 1}, {"msg", "a/b"}}}}),
       Value("{\"result\":{\"code\":1,\"msg\":\"a\\/b\"}}")},
      {"list", Value(Array{Value("x")}), Value()},
      {"null", Value::null(), Value()},
      {"dictionary JSON cannot hold", Value(Dictionary{{"at", platform::Date{1}}}), Value()},
  };
  // Each case gets its own step number, so its body can be found whatever the arrival order. The
  // floating case, at index 3, uses step 90004.
  const int64_t firstStep = 90001;
  for (size_t i = 0; i < std::size(cases); ++i) {
    ZQAnalyticsBiz::SDKAnalyticsReport(firstStep + i, cases[i].extend);
  }

  const Dictionary device = ZQDeviceBiz::getDeviceInfo();
  const double now = platform::Clock::current().now();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Dictionary body = receivedStep(firstStep + i);
    // Without this check the cases that expect no extension would also pass for a report that
    // never arrived.
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body["os"], device["systemVersion"]);
    EXPECT_EQ(body["device"], device["model"]);
    EXPECT_EQ(body["udid"], device["uuid"]);
    EXPECT_EQ(body["login_tag"], Value("1.0.0"));
    EXPECT_EQ(body["game_id"], Value("g-7"));
    EXPECT_EQ(body["uid"], Value(""));
    EXPECT_EQ(body["step"], Value(std::to_string(firstStep + i)));
    EXPECT_NEAR(body["op_time"].doubleValue(), now, 5);
    EXPECT_EQ(body["extend"], cases[i].sent);
  }
}

// The base record is built once, but its user follows the shared state: a report after a login
// carries the logged-in user, not the one of the first report.
TEST_F(StepReportTest, TheUserFollowsTheSharedState) {
  ZQAnalyticsBiz::SDKAnalyticsReport(90101, Value());
  ASSERT_EQ(receivedStep(90101)["uid"], Value(""));

  ZQSDKInfoModel::singleton().setUserID("u-42");
  ZQAnalyticsBiz::SDKAnalyticsReport(90102, Value());
  EXPECT_EQ(receivedStep(90102)["uid"], Value("u-42"));
}

// A report that must be refused, with the key that the log has to name as the reason.
struct RefusalCase {
  const char* name;
  Value report;
  const char* missingKey;
};

TEST_F(StepReportTest, AGameStepWithoutAreaOrStepInfoIsNotSent) {
  const Dictionary stepInfo{{"step_id", 1}};
  // The area is checked before the step info, so a value that is no dictionary and lacks both is
  // refused for "area_id". A null counts as missing, just like an absent key.
  const RefusalCase cases[] = {
      {"no dictionary", Value(), "area_id"},
      {"text", Value("area_id"), "area_id"},
      {"no area", Value(Dictionary{{"step_info", stepInfo}}), "area_id"},
      {"null area", Value(Dictionary{{"area_id", Value::null()}, {"step_info", stepInfo}}),
       "area_id"},
      {"no step info", Value(Dictionary{{"area_id", "a1"}}), "step_info"},
      {"null step info", Value(Dictionary{{"area_id", "a1"}, {"step_info", Value::null()}}),
       "step_info"},
  };
  ZQSDKInfoModel::singleton().setCanlog(true);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the message of an earlier case from satisfying this one.
    StdoutCapture output;
    EXPECT_FALSE(ZQAnalyticsBiz::gameStepReport(c.report));
    EXPECT_TRUE(output.contains(std::string("后台埋点失败 ") + c.missingKey + "的值不能为空"))
        << output.text();
  }
  // A refused report is withheld from the tracker as well as from the server.
  EXPECT_TRUE(kits::KitRecorder::read("analytics", "track").empty());

  ASSERT_TRUE(
      ZQAnalyticsBiz::gameStepReport(Dictionary{{"area_id", "a1"}, {"step_info", stepInfo}}));
  const std::vector<Dictionary> bodies = received(kGameStepPath, 1);
  // The valid report is the only body at this path, which shows that none of the six refused ones
  // was sent.
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["area_id"], Value("a1"));
}

TEST_F(StepReportTest, AStepInfoDictionaryIsCompletedAndItsKeysLifted) {
  kits::AnalyticsTracker::shared().start("0123456789abcdef0123456789abcdef",
                                         "https://receiver.sarvendel.test");
  // The step info has no "uid" on purpose, while the report around it has one. This shows which of
  // the two levels decides.
  const Dictionary stepInfo{
      {"step_id", 3}, {"op_time", 1700000000}, {"cid", "12345"}, {"path", "a/b"}};
  ASSERT_TRUE(ZQAnalyticsBiz::gameStepReport(Dictionary{
      {"area_id", "a1"}, {"uid", "top-level-uid"}, {"role", "mage"}, {"step_info", stepInfo}}));

  const std::vector<Dictionary> bodies = received(kGameStepPath, 1);
  ASSERT_EQ(bodies.size(), 1u);
  const Dictionary& body = bodies[0];
  const Dictionary device = ZQAnalyticsBiz::getDeviceInfo();
  ASSERT_FALSE(device.empty());
  for (const auto& [key, value] : device) EXPECT_EQ(body[key], Value(value.describe())) << key;
  EXPECT_EQ(body["area_id"], Value("a1"));
  EXPECT_EQ(body["role"], Value("mage"));
  EXPECT_EQ(body["nation"], Value(ZQDeviceBiz::getCountry()));
  EXPECT_EQ(body["platform_id"], Value("p-9"));
  // The step's keys are copied from the step info to the top of the body, where the number 3
  // arrives as the text "3".
  EXPECT_EQ(body["step_id"], Value("3"));
  EXPECT_EQ(body["op_time"], Value("1700000000"));
  EXPECT_EQ(body["cid"], Value("12345"));
  // The step info has no user, so the body has none, whatever the top level said.
  EXPECT_FALSE(body.contains("uid"));
  // The sent step info is the game's own dictionary plus the network code of the device record and
  // the current network type.
  Dictionary expectedInfo = stepInfo;
  expectedInfo.set("netcode", device["netcode"]);
  expectedInfo.set("nettype", "WiFi");
  EXPECT_EQ(parsedJson(body["step_info"]), Value(expectedInfo));
  // Parsing undoes the escaping, so the raw text is searched to see that the slash of "a/b" was
  // written as "\/".
  EXPECT_NE(body["step_info"].textOr().find("a\\/b"), std::string::npos);

  // The step's "cid" becomes the account of the tracker.
  EXPECT_EQ(kits::AnalyticsTracker::shared().accountId(), "12345");
  const std::vector<Dictionary> tracks = kits::KitRecorder::read("analytics", "track");
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0]["event"], Value("tb_wguide_log"));
  const Value& properties = tracks[0]["properties"];
  EXPECT_EQ(properties["area_id"], Value("a1"));
  EXPECT_EQ(properties["app_id"], Value(PublisherSim::kAppId));
  // The tracked event holds the signed report, again without the login token.
  EXPECT_TRUE(properties["sign"].isText());
  EXPECT_FALSE(properties.dictionary()->contains("token"));
}

TEST_F(StepReportTest, AStepInfoJsonTextIsParsed) {
  kits::AnalyticsTracker::shared().start("0123456789abcdef0123456789abcdef",
                                         "https://receiver.sarvendel.test");
  ASSERT_TRUE(
      ZQAnalyticsBiz::gameStepReport(Dictionary{{"area_id", "a2"},
                                                {"op_time", "999"},
                                                {"platform_id", "own-platform"},
                                                {"step_info", "{\"step_id\":4,\"uid\":\"u-9\"}"}}));

  const std::vector<Dictionary> bodies = received(kGameStepPath, 1);
  ASSERT_EQ(bodies.size(), 1u);
  const Dictionary& body = bodies[0];
  // The text is parsed first, then treated like a dictionary: "step_id" and "uid" are lifted to
  // the top level.
  EXPECT_EQ(body["step_id"], Value("4"));
  EXPECT_EQ(body["uid"], Value("u-9"));
  // Keys the step info lacks are removed, even when the game set them at the top level.
  EXPECT_FALSE(body.contains("op_time"));
  EXPECT_FALSE(body.contains("cid"));
  // The configured platform only fills a gap. A value from the game stays, whereas the earlier
  // report without one got "p-9".
  EXPECT_EQ(body["platform_id"], Value("own-platform"));
  // Inside the step info the number keeps its type, while the copy lifted to the top level is the
  // text "4".
  EXPECT_EQ(parsedJson(body["step_info"])["step_id"], Value(4));
  EXPECT_EQ(parsedJson(body["step_info"])["nettype"], Value("WiFi"));
  // Without a "cid" the tracker account is 0.
  EXPECT_EQ(kits::AnalyticsTracker::shared().accountId(), "0");
}

// A step info that cannot be completed, what is sent in its place, and whether the device record
// had already been added when the work stopped.
struct OddStepInfoCase {
  const char* name;
  Value stepInfo;
  const char* sent;  // the "step_info" the server receives; nullptr: not looked at
  bool deviceRecordAdded;
};

TEST_F(StepReportTest, AStepInfoThatIsNoDictionaryStillSendsTheReport) {
  const OddStepInfoCase cases[] = {
      {"number", Value(5), "5", false},
      {"JSON list", Value("[1,2]"), "[1,2]", false},
      {"text that is no JSON", Value("first battle"), "first battle", false},
      // Fails when written back as JSON, after the device record was added.
      {"dictionary JSON cannot hold", Value(Dictionary{{"at", platform::Date{1}}}), nullptr, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    platform::ScopedSystemLogCapture systemLog;
    // The area is unique to each case and identifies its body among those already received.
    const std::string area = "odd-" + std::to_string(i);
    ASSERT_TRUE(ZQAnalyticsBiz::gameStepReport(
        Dictionary{{"area_id", area}, {"step_id", "top-level"}, {"step_info", cases[i].stepInfo}}));
    bool logged = false;
    for (const std::string& line : systemLog.lines()) {
      // Calling rfind() with position 0 tests for a prefix, so the message has to open the line.
      logged = logged || line.rfind("gameStepReport 数据评价有误-->", 0) == 0;
    }
    EXPECT_TRUE(logged);

    // Bodies add up over the loop: the case at index 2 expects three of them, its own and two
    // earlier ones.
    const std::vector<Dictionary> bodies = received(kGameStepPath, i + 1);
    ASSERT_EQ(bodies.size(), i + 1);
    Dictionary body;
    for (const Dictionary& b : bodies) {
      // The body is picked by its area and not by its position, so the order of arrival does not
      // matter.
      if (b["area_id"] == Value(area)) body = b;
    }
    if (cases[i].sent) {
      EXPECT_EQ(body["step_info"], Value(cases[i].sent));
    }
    EXPECT_EQ(body["platform_id"], Value("p-9"));
    // "system" is a key of the device record and stands for the whole of it here. Only the
    // dictionary case gets far enough to have it added.
    EXPECT_EQ(body.contains("system"), cases[i].deviceRecordAdded);
    // The country is missing even where the device record was added, so it belongs to a later part
    // of the work that none of these cases reaches.
    EXPECT_FALSE(body.contains("nation"));
    // The stage stopped before the step's keys were lifted: the game's own value stays.
    EXPECT_EQ(body["step_id"], Value("top-level"));
  }
  // No account is set for a step info that could not be handled, yet the event is still tracked
  // once for each of the four cases.
  EXPECT_EQ(kits::KitRecorder::read("analytics", "login").size(), 0u);
  EXPECT_EQ(kits::KitRecorder::read("analytics", "track").size(), std::size(cases));
}

TEST_F(StepReportTest, GameErrorAndAdRevenueReports) {
  // Neither report accepts an absent value, a text or a list; the call returns false for each of
  // them.
  for (const Value& notADictionary : {Value(), Value("boom"), Value(Array{Value(1)})}) {
    EXPECT_FALSE(ZQAnalyticsBiz::gameErrReport(notADictionary));
    EXPECT_FALSE(ZQAnalyticsBiz::gameAdCashReport(notADictionary));
  }
  // Sets a known server time, so the "op_time" of both reports can be checked against 1700000123
  // with a small allowance for elapsed time.
  ZQSDKInfoModel::singleton().setServerTime(1700000123);
  ASSERT_TRUE(ZQAnalyticsBiz::gameErrReport(Dictionary{{"err_msg", "null reference"}}));
  ASSERT_TRUE(ZQAnalyticsBiz::gameAdCashReport(Dictionary{{"ad_cash", "0.02"}}));

  const Dictionary device = ZQAnalyticsBiz::getDeviceInfo();
  const std::vector<Dictionary> errors = received(kGameErrorPath, 1);
  const std::vector<Dictionary> ads = received(kAdCashPath, 1);
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_EQ(ads.size(), 1u);
  // Both reports share the same base fields, so one loop checks them; the pointers avoid copying
  // the bodies.
  for (const Dictionary* body : {&errors[0], &ads[0]}) {
    for (const auto& [key, value] : device) EXPECT_EQ((*body)[key], Value(value.describe())) << key;
    EXPECT_EQ((*body)["nettype"], Value("WiFi"));
    EXPECT_EQ((*body)["nation"], Value(ZQDeviceBiz::getCountry()));
    EXPECT_NEAR((*body)["op_time"].doubleValue(), 1700000123, 2);
  }
  EXPECT_EQ(errors[0]["err_msg"], Value("null reference"));
  // The ad sources belong to the revenue report alone, although the configuration holds them
  // during both calls.
  EXPECT_FALSE(errors[0].contains("adfrom"));
  EXPECT_EQ(ads[0]["ad_cash"], Value("0.02"));
  EXPECT_EQ(ads[0]["adfrom"], Value("af-1"));
  EXPECT_EQ(ads[0]["adfrom2"], Value("af-2"));
  EXPECT_EQ(ads[0]["version"], Value("1.0.0"));
}

// Removes both ad sources from a copy of the base configuration, leaving its other settings in
// place.
Dictionary configurationWithoutAdSources() {
  Dictionary configuration = baseConfiguration();
  configuration.erase("adfrom");
  configuration.erase("adfrom2");
  return configuration;
}

class AdRevenueWithoutAdSourcesTest : public ReportTest {
 protected:
  // The reduced configuration has to go through the constructor, because the base fixture writes
  // it to the app's configuration file.
  AdRevenueWithoutAdSourcesTest() : ReportTest(configurationWithoutAdSources()) {}
};

TEST_F(AdRevenueWithoutAdSourcesTest, LeavesTheSourcesOut) {
  ASSERT_TRUE(ZQAnalyticsBiz::gameAdCashReport(Dictionary{{"ad_cash", "0.5"}}));
  const std::vector<Dictionary> ads = received(kAdCashPath, 1);
  ASSERT_EQ(ads.size(), 1u);
  // A source that is not configured is left out of the body altogether, not sent as an empty text.
  // The version does not depend on the sources and is still sent.
  EXPECT_FALSE(ads[0].contains("adfrom"));
  EXPECT_FALSE(ads[0].contains("adfrom2"));
  EXPECT_EQ(ads[0]["version"], Value("1.0.0"));
}

}  // namespace
}  // namespace reporttest
