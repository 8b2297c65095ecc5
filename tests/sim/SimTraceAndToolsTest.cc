// The trace report paths, the heartbeat and the address lookup.

#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;

TEST(SimTraceTest, EveryReportIsRecordedAndAnswered) {
  PublisherSim sim;
  const struct {
    const char* path;
    Dictionary params;
    int64_t code;
  } cases[] = {
      {"/api/game_trace/sdk_step_report", {{"step", "10002"}, {"extend", "{}"}}, 200},
      {"/api/game_trace/step_report", {{"area_id", "1"}, {"step_info", "{\"step_id\":3}"}}, 200},
      {"/api/game_trace/err_report", {{"error", "boom"}}, 200},
      {"/api/game_trace/ad_cash", {{"revenue", "0.01"}}, 200},
      {"/api/game_trace/activate_report", {{"system", "ios"}, {"token", "login-token"}}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(sim.post(c.path, c.params)), c.code) << c.path;
  }
  const platform::Array reports = sim.traces();
  ASSERT_EQ(reports.size(), std::size(cases));
  for (size_t k = 0; k < reports.size(); ++k) {
    EXPECT_EQ(reports[k]["path"].textOr(""), cases[k].path);
    for (const auto& [key, value] : cases[k].params) {
      if (key == "token") continue;
      EXPECT_EQ(reports[k]["params"][key], value) << cases[k].path << " " << key;
    }
    // Kept without the credentials.
    EXPECT_TRUE(reports[k]["params"]["token"].isAbsent());
    EXPECT_TRUE(reports[k]["params"]["sign"].isAbsent());
    EXPECT_EQ(reports[k]["params"]["app_id"].textOr(""), PublisherSim::kAppId);
  }
  const platform::Array activations = sim.traces("/api/game_trace/activate_report");
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0]["params"]["system"].textOr(""), "ios");
}

TEST(SimTraceTest, StepReportWithoutANumericStepIsRefusedAndNotRecorded) {
  PublisherSim sim;
  EXPECT_EQ(codeOf(sim.post("/api/game_trace/sdk_step_report", {{"step", "ten"}})), 400);
  EXPECT_EQ(codeOf(sim.post("/api/game_trace/sdk_step_report", {})), 400);
  EXPECT_TRUE(sim.traces().empty());
}

TEST(SimToolsTest, HeartbeatAnswersSuccess) {
  PublisherSim sim;
  EXPECT_EQ(codeOf(sim.post("/api/common/heartbeat", {})), 200);
}

TEST(SimToolsTest, AddressLookupTellsAddressCountryAndClock) {
  PublisherSim sim({.extraConfig = {{"sim_city", "DE"}}});
  const platform::Value answer = sim.getTool("/api/Ip", {});
  EXPECT_EQ(codeOf(answer), 200);
  EXPECT_EQ(answer["result"]["ip"].textOr(""), "127.0.0.1");
  EXPECT_EQ(answer["result"]["city"].textOr(""), "DE");
  EXPECT_GT(answer["timestamp"].integerValue(), 1600000000);
  EXPECT_EQ(answer["result"]["timestamp"], answer["timestamp"]);
}

TEST(SimToolsTest, AddressLookupCountryDefaultsToUS) {
  PublisherSim sim;
  EXPECT_EQ(sim.getTool("/api/Ip", {})["result"]["city"].textOr(""), "US");
}

}  // namespace
