// The built app end to end: command line, game scripts, transcript and launches against the
// publisher simulator.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/PublisherSim.h"

namespace {

using platform::Value;

const Value* firstOfType(const std::vector<Value>& messages, int64_t type) {
  for (const Value& message : messages) {
    if (message["type"].integerValue() == type) return &message;
  }
  return nullptr;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The at-once answers of a transcript; the messages the SDK sends by itself (consent, support)
// come in between at their own pace.
std::vector<std::string> atOnceLines(const std::vector<std::string>& transcript) {
  std::vector<std::string> lines;
  for (const std::string& line : transcript) {
    if (line.starts_with("at-once ")) lines.push_back(line);
  }
  return lines;
}

TEST(SarvendelAppTest, HelpAndCommandLineMistakes) {
  SarvendelAppRun app(nullptr);
  const AppRunResult help = app.run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "usage: Sarvendel [--device DIR] [--game-script FILE] [--transcript FILE]")) << help.out;

  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "Sarvendel: unknown option --bogus"},
      {{"--device", app.deviceFolder(), "--game-script"}, "Sarvendel: option --game-script needs a value"},
  };
  for (const Case& c : cases) {
    const AppRunResult result = app.run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_TRUE(contains(result.err, c.message)) << result.err;
    EXPECT_TRUE(contains(result.err, "usage:")) << result.err;
  }
}

TEST(SarvendelAppTest, MalformedScriptRunsNoStepAndExits2) {
  SarvendelAppRun app(nullptr);
  const std::string script = app.writeScript(
      "bad.jsonl", "{\"callAtOnce\": \"f_getCurrentLanguage\", \"params\": {}}\n# fine so far\n{\"wait\": \"soon\"}\n");
  const AppRunResult result = app.play(script);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(contains(result.err, "game script line 3: \"wait\" must be a number of seconds")) << result.err;
  EXPECT_TRUE(app.transcript().empty());  // the runtime refused before the SDK could send anything

  const AppRunResult missing = app.play(app.folder() + "/no-such-script.jsonl");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "cannot read the game script")) << missing.err;
}

TEST(SarvendelAppTest, WaitForTimeOutExits3) {
  SarvendelAppRun app(nullptr);
  const AppRunResult result =
      app.play(app.writeScript("wait.jsonl", "{\"wait\": 0}\n{\"waitFor\": 9999, \"timeout\": 0.2}\n{\"callAtOnce\": \"f_getCountry\"}\n"));
  EXPECT_EQ(result.status, 3);
  EXPECT_TRUE(contains(result.err, "game script line 2: no message of type 9999 within 0.2 s")) << result.err;
  EXPECT_TRUE(atOnceLines(app.transcript()).empty());
}

TEST(SarvendelAppTest, ReadsTheScriptFromStandardInputAndForwardsTheLifecycle) {
  SarvendelAppRun app(nullptr);
  const std::string script =
      "{\"callAtOnce\": \"f_getCurrentLanguage\", \"params\": {}}\n"
      "{\"event\": \"resignActive\"}\n"
      "{\"event\": \"enterBackground\"}\n"
      "{\"event\": \"enterForeground\"}\n"
      "{\"event\": \"becomeActive\"}\n"
      "{\"event\": \"openURL\", \"url\": \"nobody-takes-this://x\"}\n"
      "{\"event\": \"tapNotification\", \"id\": \"never-delivered\"}\n"
      "{\"callAtOnce\": \"\", \"params\": {}}\n";
  const AppRunResult result =
      app.run({"--device", app.deviceFolder(), "--transcript", app.transcriptPath()}, 60, script);
  EXPECT_EQ(result.status, 0) << result.err;

  const std::vector<std::string> lines = atOnceLines(app.transcript());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("at-once f_getCurrentLanguage \"")) << lines[0];
  EXPECT_EQ(lines[1], "at-once  null");  // an empty name has no answer

  // The runtime's controller heard the launch's activation, each event and the termination, in
  // order; a refused device event is logged and the script goes on.
  const std::string log = app.sdkLog();
  size_t at = 0;
  for (const char* event : {"applicationDidBecomeActive", "applicationWillResignActive", "applicationDidEnterBackground",
                            "applicationWillEnterForeground", "applicationDidBecomeActive", "applicationWillTerminate"}) {
    const size_t found = log.find(std::string("UnityAppController ") + event, at);
    ASSERT_NE(found, std::string::npos) << event << " after offset " << at << "\n" << log;
    at = found + 1;
  }
  EXPECT_TRUE(contains(log, "game script line 7: tapNotification: no delivered notification \"never-delivered\"")) << log;
  EXPECT_TRUE(contains(log, "========== unityDidQuit ============"));
}

TEST(SarvendelAppTest, TerminateEventEndsTheAppInOrder) {
  SarvendelAppRun app(nullptr);
  const AppRunResult result =
      app.play(app.writeScript("end.jsonl", "{\"event\": \"terminate\"}\n{\"callAtOnce\": \"f_getCountry\", \"params\": {}}\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(atOnceLines(app.transcript()).empty());  // nothing after the terminate ran
  EXPECT_TRUE(contains(app.sdkLog(), "UnityAppController applicationWillTerminate"));
}

// The demo's two launches against the simulator: sign-in, shop, two purchases (the first one's
// verification answer lost on purpose), reports, push; then automatic login and the stored
// order verified again, credited once.
TEST(SarvendelAppTest, DemoLaunchesAgainstThePublisherSimulator) {
  PublisherSim sim(SarvendelAppRun::simOptions());
  SarvendelAppRun app(&sim);
  sim.armFault(platform::Dictionary{{"path", "/api/recharge/notify/apple"}, {"mode", "code"}, {"code", 500},
                                    {"count", 1}, {"handled", true}});

  const AppRunResult first = app.play(SARVENDEL_SOURCE_DIR "/resources/demo/first-launch.jsonl");
  ASSERT_EQ(first.status, 0) << first.err << app.sdkLog();
  const std::vector<Value> messages = app.messages();
  for (const int64_t type : {1000, 1003, 3001, 3002, 3103, 3101, 4100, 4105, 4107}) {
    const Value* message = firstOfType(messages, type);
    ASSERT_NE(message, nullptr) << type;
    EXPECT_EQ((*message)["success"].boolValue(), type != 3103) << message->describe();
  }
  const Value account = platform::json::parse((*firstOfType(messages, 1003))["result"].textOr());
  EXPECT_FALSE(account["user_id"].textOr().empty());
  const platform::Array steps = sim.traces("/api/game_trace/step_report");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]["params"]["area_id"], Value("1"));
  EXPECT_EQ(steps[0]["params"]["step_id"], Value("tutorial_done"));

  app.setDeviceSetting("webPageScript", platform::Array{platform::Dictionary{
                                            {"name", "nativeProcess"}, {"body", "{\"command\":\"closeWindow\"}"}}});
  const AppRunResult second = app.play(SARVENDEL_SOURCE_DIR "/resources/demo/second-launch.jsonl");
  ASSERT_EQ(second.status, 0) << second.err << app.sdkLog();
  const std::vector<Value> again = app.messages();
  const Value* autoLogin = firstOfType(again, 1005);
  ASSERT_NE(autoLogin, nullptr);
  EXPECT_TRUE((*autoLogin)["success"].boolValue());
  EXPECT_EQ(platform::json::parse((*autoLogin)["result"].textOr())["user_id"], account["user_id"]);
  ASSERT_NE(firstOfType(again, 3101), nullptr);
  // The partner's page was shown over the game, closed itself, and the check was asked again.
  const Value* partner = firstOfType(again, 4301);
  ASSERT_NE(partner, nullptr);
  EXPECT_TRUE((*partner)["success"].boolValue()) << partner->describe();
  EXPECT_TRUE(contains(app.sdkLog(), "top=\"<ZQSDK_Tavrin_WebViewController: ")) << app.sdkLog();

  // Both paid orders are verified; the one whose answer was lost was asked twice, credited once.
  const platform::Array orders = sim.orders();
  ASSERT_EQ(orders.size(), 2u);
  for (const Value& order : orders) EXPECT_TRUE(order["verified"].boolValue()) << order.describe();
  EXPECT_EQ(orders[0]["verify_count"].integerValue(), 2);
  EXPECT_EQ(orders[1]["verify_count"].integerValue(), 1);
  EXPECT_NE(orders[0]["transaction_id"], orders[1]["transaction_id"]);
}

}  // namespace
