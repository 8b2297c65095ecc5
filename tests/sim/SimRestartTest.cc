// With --state, accounts, logins and orders survive a restart of the program.

#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::codeOf;
using simtest::resultText;

constexpr const char* kVerify = "/api/recharge/notify/apple";

TEST(SimRestartTest, StateFolderKeepsAccountsAndOrders) {
  PublisherSim sim({.persistentState = true});
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const std::string verifiedOrder = simtest::createOrder(sim, session);
  const std::string openOrder = simtest::createOrder(sim, session);
  const std::string receipt = simtest::receiptFor(sim, "1000000001");
  const platform::Value verified =
      sim.post(kVerify, simtest::verification(verifiedOrder, receipt, "1000000001"));
  ASSERT_EQ(codeOf(verified), 200);
  sim.post("/api/game_trace/sdk_step_report", {{"step", "10002"}});

  sim.restart();

  const platform::Value autoLogin =
      sim.post("/api/user/login/autoLogin", {{"token", session.token}});
  EXPECT_EQ(codeOf(autoLogin), 200);
  EXPECT_EQ(resultText(autoLogin, "user_id"), session.userId);
  EXPECT_EQ(simtest::guestSession(sim, "device-1").userId, session.userId);
  EXPECT_NE(simtest::guestSession(sim, "device-2").userId, session.userId);

  const platform::Array orders = sim.orders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]["order_id"].textOr(""), verifiedOrder);
  EXPECT_EQ(orders[0]["verify_count"].integerValue(), 1);
  EXPECT_EQ(orders[1]["order_id"].textOr(""), openOrder);
  EXPECT_EQ(sim.traces().size(), 1u);

  // The verified order answers as before; its transaction cannot pay for the open one.
  EXPECT_EQ(sim.post(kVerify, simtest::verification(verifiedOrder, receipt, "1000000001")),
            verified);
  EXPECT_EQ(codeOf(sim.post(kVerify, simtest::verification(openOrder, receipt, "1000000001"))),
            21006);
  // New orders do not reuse an id.
  EXPECT_NE(simtest::createOrder(sim, session), openOrder);
}

TEST(SimRestartTest, WithoutStateARestartForgetsEverything) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  simtest::createOrder(sim, session);
  sim.restart();
  EXPECT_EQ(codeOf(sim.post("/api/user/login/autoLogin", {{"token", session.token}})), 10002);
  EXPECT_TRUE(sim.orders().empty());
}

}  // namespace
