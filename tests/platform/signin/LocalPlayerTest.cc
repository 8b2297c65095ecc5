// The Game Center stand-in: authentication and the identity-verification signature as the
// device's account gives them.

#include "platform/signin/LocalPlayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

// Drives LocalPlayer through the device's "gameCenter" setting and checks what its callbacks
// receive. A test writes an account under that setting, hands the player a callback, then runs the
// main loop until idle, since the answer is delivered from the loop and not inside the call.
// Player and loop are shared by the whole process, so the fixture resets the singletons before and
// after a test and binds the loop to the thread that will run it.
class LocalPlayerTest : public TestDeviceFixture {
 protected:
  LocalPlayerTest() {
    MainLoop::main().bindToCurrentThread();
    resetProcessSingletons();
  }
  ~LocalPlayerTest() override {
    // Callbacks here capture locals by reference, so one left in the queue must not outlive its
    // test and run in the next.
    resetProcessSingletons();
    MainLoop::main().discardPendingForTesting();
  }

  // Bound before the constructor body runs, so the reset there must leave this object in place for
  // the reference to stay usable.
  LocalPlayer& player = LocalPlayer::local();
};

TEST_F(LocalPlayerTest, AuthenticationAnswersTheNewestHandlerOnceAndLater) {
  testDevice.device().setSettingForTesting("gameCenter", Dictionary{{"playerID", "G:42"}});
  int replaced = 0;
  int answered = 0;
  std::optional<GameCenterError> error;
  // Both handlers are set before the loop runs, so the pending answer must look up the handler
  // when delivered; one bound to the first would raise replaced to 1.
  player.setAuthenticateHandler([&](auto, const auto&) { ++replaced; });
  player.setAuthenticateHandler([&](auto, const std::optional<GameCenterError>& e) {
    ++answered;
    error = e;
  });
  EXPECT_EQ(answered, 0);
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(error.has_value());
  EXPECT_TRUE(player.isAuthenticated());
  EXPECT_EQ(player.playerID(), "G:42");
}

TEST_F(LocalPlayerTest, AuthenticationFailsWithoutAPlayerOrAsScripted) {
  struct Case {
    Value account;
    int64_t code;
  };
  // An absent account fails with the fixed code. In the second case a player ID is present, yet
  // the scripted error wins and its code 2 comes through.
  const Case cases[] = {
      {Value(), kGameCenterErrorNotAuthenticated},
      {Dictionary{{"playerID", "G:42"},
                  {"authenticationError", Dictionary{{"code", 2}, {"message", "cancelled"}}}},
       2},
  };
  for (const Case& c : cases) {
    testDevice.device().setSettingForTesting("gameCenter", c.account);
    std::optional<GameCenterError> error;
    player.setAuthenticateHandler([&](auto, const std::optional<GameCenterError>& e) { error = e; });
    MainLoop::main().runUntilIdle();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, c.code);
    EXPECT_FALSE(player.isAuthenticated());
  }
}

TEST_F(LocalPlayerTest, SignatureDefaultsComeFromThePlayerAndTheClock) {
  ManualClock clock;
  // Declared after the clock, so it is destroyed first and the override never refers to a dead
  // clock.
  ScopedClockOverride override(clock);
  clock.setNow(1700000000.5);
  testDevice.device().setSettingForTesting("gameCenter", Dictionary{{"playerID", "G:42"}});
  std::optional<IdentityVerificationSignature> signature;
  player.fetchIdentityVerificationSignature(
      [&](const auto& s, const std::optional<GameCenterError>& error) {
        EXPECT_FALSE(error.has_value());
        signature = s;
      });
  EXPECT_FALSE(signature.has_value());
  MainLoop::main().runUntilIdle();
  ASSERT_TRUE(signature.has_value());
  // The clock counts seconds and the timestamp milliseconds: 1700000000.5 * 1000 = 1700000000500,
  // so the half second must survive the conversion.
  EXPECT_EQ(signature->timestamp, 1700000000500u);
  EXPECT_TRUE(signature->publicKeyUrl.text.starts_with("https://"));
  EXPECT_FALSE(signature->signature.empty());
  EXPECT_FALSE(signature->salt.empty());
}

TEST_F(LocalPlayerTest, ScriptedSignatureErrorCarriesItsUserInfo) {
  testDevice.device().setSettingForTesting(
      "gameCenter",
      Dictionary{{"playerID", "G:42"},
                 {"signatureError",
                  Dictionary{{"code", 3}, {"message", "down"}, {"GKServerStatusCode", 5019}}}});
  std::optional<GameCenterError> error;
  player.fetchIdentityVerificationSignature(
      [&](const auto&, const std::optional<GameCenterError>& e) { error = e; });
  MainLoop::main().runUntilIdle();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, 3);
  // The scripted message moves to NSLocalizedDescription, the code stays out of the user info, and
  // the remaining key passes through under its own name.
  EXPECT_EQ(error->userInfo,
            (Dictionary{{"NSLocalizedDescription", "down"}, {"GKServerStatusCode", 5019}}));
  EXPECT_EQ(error->description(), "Error Domain=GKErrorDomain Code=3 \"down\"");
}

}  // namespace
}  // namespace platform
