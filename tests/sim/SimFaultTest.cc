// Faults armed through the admin path spoil the next requests of one endpoint.

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;

constexpr const char* kHeartbeat = "/api/common/heartbeat";

httplib::Result signedHeartbeat(const PublisherSim& sim, httplib::Client& client) {
  return client.Post(kHeartbeat, PublisherSim::formEncode(sim.signedParams({})),
                     "application/x-www-form-urlencoded");
}

TEST(SimFaultTest, EachModeSpoilsTheAnswerForTheNextRequestsOnly) {
  const struct {
    const char* mode;
    Dictionary extra;
    std::function<void(const httplib::Result&)> expectSpoiled;
  } cases[] = {
      {"no_body",
       {},
       [](const httplib::Result& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 200);
         EXPECT_TRUE(r->body.empty());
       }},
      {"code",
       {{"code", 10002}},
       [](const httplib::Result& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 200);
         EXPECT_EQ(codeOf(platform::json::parse(r->body)), 10002);
       }},
      {"http_500",
       {},
       [](const httplib::Result& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 500);
       }},
      {"drop", {}, [](const httplib::Result& r) { EXPECT_FALSE(r); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    PublisherSim sim;
    Dictionary fault{{"path", kHeartbeat}, {"mode", c.mode}, {"count", 2}};
    for (const auto& [key, value] : c.extra) fault.set(key, value);
    ASSERT_EQ(codeOf(sim.armFault(fault)), 200);
    for (int k = 0; k < 2; ++k) {
      httplib::Client client = sim.client();
      c.expectSpoiled(signedHeartbeat(sim, client));
    }
    httplib::Client client = sim.client();
    const httplib::Result healthy = signedHeartbeat(sim, client);
    ASSERT_TRUE(healthy);
    EXPECT_EQ(codeOf(platform::json::parse(healthy->body)), 200);
  }
}

TEST(SimFaultTest, FaultTouchesItsPathOnly) {
  PublisherSim sim;
  sim.armFault({{"path", "/api/user/login"}, {"mode", "http_500"}});
  EXPECT_EQ(codeOf(sim.post(kHeartbeat, {})), 200);
  EXPECT_EQ(codeOf(sim.post("/api/user/login", {{"account_token", "x"}})), 500);
}

TEST(SimFaultTest, SpoiledRequestTakesNoEffectUnlessHandled) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  sim.armFault({{"path", "/api/recharge/create"}, {"mode", "drop"}});
  EXPECT_TRUE(sim.post("/api/recharge/create", simtest::purchaseOrder(session)).isAbsent());
  EXPECT_TRUE(sim.orders().empty());

  // The server made the order; the answer was lost on the way.
  sim.armFault({{"path", "/api/recharge/create"}, {"mode", "no_body"}, {"handled", true}});
  EXPECT_TRUE(sim.post("/api/recharge/create", simtest::purchaseOrder(session)).isAbsent());
  EXPECT_EQ(sim.orders().size(), 1u);
}

TEST(SimFaultTest, DelayHoldsTheAnswerBackAndThenAnswers) {
  PublisherSim sim;
  sim.armFault({{"path", kHeartbeat}, {"mode", "delay"}, {"delay_ms", 3000}});
  httplib::Client impatient = sim.client();
  impatient.set_read_timeout(0, 200 * 1000);
  EXPECT_FALSE(signedHeartbeat(sim, impatient));
  EXPECT_EQ(codeOf(sim.post(kHeartbeat, {})), 200);
}

TEST(SimFaultTest, ArmedFaultsAreListedAndCleared) {
  PublisherSim sim;
  sim.armFault({{"path", kHeartbeat}, {"mode", "code"}, {"code", 7}, {"count", 3}});
  sim.armFault({{"path", "/api/Ip"}, {"mode", "drop"}});
  auto listed = sim.client().Get("/_sim/faults");
  ASSERT_TRUE(listed);
  const platform::Value faults = platform::json::parse(listed->body)["result"]["faults"];
  ASSERT_TRUE(faults.isArray());
  EXPECT_EQ(faults.array()->size(), 2u);

  ASSERT_TRUE(sim.client().Delete("/_sim/faults?path=%2Fapi%2Fcommon%2Fheartbeat"));
  EXPECT_EQ(codeOf(sim.post(kHeartbeat, {})), 200);
  EXPECT_TRUE(sim.getTool("/api/Ip", {}).isAbsent());
  ASSERT_TRUE(sim.client().Delete("/_sim/faults"));
  EXPECT_EQ(codeOf(sim.getTool("/api/Ip", {})), 200);
}

TEST(SimFaultTest, MalformedFaultsAreRefused) {
  PublisherSim sim;
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"not JSON", "{path"},
      {"not an object", "[1]"},
      {"no path", R"({"mode":"drop"})"},
      {"unknown mode", R"({"path":"/api/Ip","mode":"explode"})"},
      {"count not a number", R"({"path":"/api/Ip","mode":"drop","count":"many"})"},
      {"count below one", R"({"path":"/api/Ip","mode":"drop","count":0})"},
      {"delay not a number", R"({"path":"/api/Ip","mode":"delay","delay_ms":"soon"})"},
      {"delay too long", R"({"path":"/api/Ip","mode":"delay","delay_ms":600000})"},
      {"code mode without code", R"({"path":"/api/Ip","mode":"code"})"},
      {"handled not a flag", R"({"path":"/api/Ip","mode":"drop","handled":"yes"})"},
  };
  for (const auto& c : cases) {
    auto result = sim.client().Post("/_sim/faults", c.body, "application/json");
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(codeOf(platform::json::parse(result->body)), 400) << c.name;
  }
  EXPECT_EQ(codeOf(sim.getTool("/api/Ip", {})), 200);
}

}  // namespace
