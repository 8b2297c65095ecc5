// The login server's account paths.

#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace {

using platform::Dictionary;
using simtest::codeOf;
using simtest::resultText;

// Each login path gets a full credential and then the same one without its identity field. The
// first must give a non-empty account token, the second the code 10001.
TEST(SimAccountTest, EveryLoginKindExchangesItsCredentialForAnAccountToken) {
  PublisherSim sim;
  const struct {
    const char* path;
    Dictionary credential;
    // The field that says who the user is. Its name differs between kinds, for example userID for
    // Google and user_id for VK.
    const char* identityKey;
  } cases[] = {
      {"/api/user/account/guestLogin", {{"imei", "device-1"}}, "imei"},
      {"/api/user/account/googleLogin", {{"userID", "g1"}}, "userID"},
      {"/api/user/account/facebookLogin",
       {{"accessToken", "a"},
        {"authenticationToken", "b"},
        {"limitValidType", "0"},
        {"userID", "fb1"}},
       "userID"},
      {"/api/user/account/vkLogin", {{"access_token", "a"}, {"user_id", "vk1"}}, "user_id"},
      {"/api/user/account/appleLogin", {{"identityToken", "a"}, {"userID", "ap1"}}, "userID"},
      {"/api/user/account/twitterLogin",
       {{"auth_token", "a"}, {"token_secret", "b"}, {"user_id", "tw1"}},
       "user_id"},
      {"/api/user/account/lineLogin", {{"access_token", "a"}, {"user_id", "ln1"}}, "user_id"},
      {"/api/user/account/gameCenterLogin",
       {{"shortUserID", "123"},
        {"playerID", "G:123"},
        {"publicKeyUrl", "https://k"},
        {"signature", "c2ln"},
        {"salt", "c2FsdA=="},
        {"gc_timestamp", "1700000000000"}},
       "playerID"},
  };
  for (const auto& c : cases) {
    const platform::Value answer = sim.post(c.path, c.credential);
    EXPECT_EQ(codeOf(answer), 200) << c.path;
    EXPECT_FALSE(resultText(answer, "account_token").empty()) << c.path;

    // Works on a copy with one field erased, so the rest of the credential is still there and the
    // refusal can only come from the missing identity.
    Dictionary withoutIdentity = c.credential;
    withoutIdentity.erase(c.identityKey);
    EXPECT_EQ(codeOf(sim.post(c.path, withoutIdentity)), 10001) << c.path;
  }
}

TEST(SimAccountTest, LoginGivesAStableUserPerIdentityAndAFreshToken) {
  PublisherSim sim;
  const simtest::Session first = simtest::guestSession(sim, "device-1");
  const simtest::Session again = simtest::guestSession(sim, "device-1");
  const simtest::Session other = simtest::guestSession(sim, "device-2");
  // The same text, device-1, under another login kind must give another user: the kind is part of
  // the identity.
  const simtest::Session sameIdOtherKind = simtest::login(
      sim, simtest::accountToken(sim, "/api/user/account/vkLogin", {{"user_id", "device-1"}}));
  // Checked first, because two failed logins with empty ids would pass the equality check below.
  EXPECT_FALSE(first.userId.empty());
  EXPECT_FALSE(first.token.empty());
  EXPECT_EQ(again.userId, first.userId);
  EXPECT_NE(again.token, first.token);
  EXPECT_NE(other.userId, first.userId);
  EXPECT_NE(sameIdOtherKind.userId, first.userId);
}

TEST(SimAccountTest, LoginRefusesUnknownAndMissingAccountTokens) {
  PublisherSim sim;
  // A token that is not known gives 10003, while an empty or absent one gives 10001.
  EXPECT_EQ(codeOf(sim.post("/api/user/login", {{"account_token", "no-such-token"}})), 10003);
  EXPECT_EQ(codeOf(sim.post("/api/user/login", {{"account_token", ""}})), 10001);
  EXPECT_EQ(codeOf(sim.post("/api/user/login", {})), 10001);
}

TEST(SimAccountTest, AutoLoginAnswersAKnownTokenOnly) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const platform::Value answer = sim.post("/api/user/login/autoLogin", {{"token", session.token}});
  EXPECT_EQ(codeOf(answer), 200);
  EXPECT_EQ(resultText(answer, "user_id"), session.userId);
  // Auto login hands back the token it was given, whereas a new login as the same user makes a
  // fresh one.
  EXPECT_EQ(resultText(answer, "token"), session.token);

  // Unlike the login path, auto login does not tell the cases apart: unknown, empty and absent
  // tokens all give 10002.
  EXPECT_EQ(codeOf(sim.post("/api/user/login/autoLogin", {{"token", "unknown"}})), 10002);
  EXPECT_EQ(codeOf(sim.post("/api/user/login/autoLogin", {{"token", ""}})), 10002);
  EXPECT_EQ(codeOf(sim.post("/api/user/login/autoLogin", {})), 10002);
}

TEST(SimAccountTest, BoundIdentityLogsInAsTheAccountUntilUnbound) {
  PublisherSim sim;
  const simtest::Session guest = simtest::guestSession(sim, "device-1");
  // One account token serves the whole test. The user it leads to is looked up at each login, so
  // the same token gives the guest while bound and a different user once unbound.
  const std::string facebook =
      simtest::accountToken(sim, "/api/user/account/facebookLogin", {{"userID", "fb1"}});

  const platform::Value bound =
      sim.post("/api/user/account/bind", {{"token", guest.token}, {"account_token", facebook}});
  EXPECT_EQ(codeOf(bound), 200);
  EXPECT_EQ(simtest::login(sim, facebook).userId, guest.userId);
  // Binding again to the same account is no change.
  EXPECT_EQ(codeOf(sim.post("/api/user/account/bind",
                            {{"token", guest.token}, {"account_token", facebook}})),
            200);

  EXPECT_EQ(codeOf(sim.post("/api/user/account/unBind",
                            {{"token", guest.token}, {"account_token", facebook}})),
            200);
  // After unbinding, the Facebook identity gets a user of its own. The check for a non-empty id is
  // needed because a failed login would also differ from the guest.
  const simtest::Session facebookAlone = simtest::login(sim, facebook);
  EXPECT_NE(facebookAlone.userId, guest.userId);
  EXPECT_FALSE(facebookAlone.userId.empty());
}

TEST(SimAccountTest, BindAndUnbindRefusals) {
  PublisherSim sim;
  const simtest::Session guest = simtest::guestSession(sim, "device-1");
  const simtest::Session other = simtest::guestSession(sim, "device-2");
  // A new account token for an identity that has already logged in. It stands for the same user as
  // the session above, which the logins at the end confirm.
  const std::string guestAccount = simtest::guestToken(sim, "device-1");
  const std::string otherAccount = simtest::guestToken(sim, "device-2");
  // Each row has one thing wrong, so its code can have only one cause; the bind without login, for
  // instance, carries a valid account token. An identity that belongs to another user gives 10004
  // on bind and 10005 on unbind. 10005 also protects the identity that created the account, here
  // device-1 for the guest.
  const struct {
    const char* name;
    const char* path;
    Dictionary params;
    int64_t code;
  } cases[] = {
      {"bind without login", "/api/user/account/bind", {{"account_token", otherAccount}}, 10002},
      {"bind with an unknown login token",
       "/api/user/account/bind",
       {{"token", "nope"}, {"account_token", otherAccount}},
       10002},
      {"bind without account token", "/api/user/account/bind", {{"token", guest.token}}, 10001},
      {"bind an unknown account token",
       "/api/user/account/bind",
       {{"token", guest.token}, {"account_token", "nope"}},
       10003},
      {"bind another user's identity",
       "/api/user/account/bind",
       {{"token", guest.token}, {"account_token", otherAccount}},
       10004},
      {"unbind another user's identity",
       "/api/user/account/unBind",
       {{"token", guest.token}, {"account_token", otherAccount}},
       10005},
      {"unbind the identity that made the account",
       "/api/user/account/unBind",
       {{"token", guest.token}, {"account_token", guestAccount}},
       10005},
  };
  // All refusals run against one simulator, so a refused call that changed a binding after all
  // would show up in the two logins after the loop.
  for (const auto& c : cases) {
    const platform::Value answer = sim.post(c.path, c.params);
    EXPECT_EQ(codeOf(answer), c.code) << c.name;
    EXPECT_FALSE(answer["msg"].textOr("").empty()) << c.name;
  }
  // Nothing moved: each identity still logs in as its own user.
  EXPECT_EQ(simtest::login(sim, otherAccount).userId, other.userId);
  EXPECT_EQ(simtest::login(sim, guestAccount).userId, guest.userId);
}

// Follows one user through the states: cancelling with no request open gives 10006, a request
// opens one, and cancelling closes it again.
TEST(SimAccountTest, DeletionRequestAndItsCancellation) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-1");
  const Dictionary withToken{{"token", session.token}};
  EXPECT_EQ(codeOf(sim.post("/api/user/del/close", withToken)), 10006);
  const platform::Value requested = sim.post("/api/user/del", withToken);
  EXPECT_EQ(codeOf(requested), 200);
  EXPECT_EQ(requested["result"]["deletion_requested"].integerValue(), 1);
  // Asking again while a request is open is accepted and does not add a second one: a single
  // cancellation below clears it, and the next gives 10006.
  EXPECT_EQ(codeOf(sim.post("/api/user/del", withToken)), 200);
  EXPECT_EQ(codeOf(sim.post("/api/user/del/close", withToken)), 200);
  EXPECT_EQ(codeOf(sim.post("/api/user/del/close", withToken)), 10006);
  // An unknown login token is refused with 10002, the same code as for binding and auto login.
  EXPECT_EQ(codeOf(sim.post("/api/user/del", {{"token", "nope"}})), 10002);
  // Neither touches the login.
  EXPECT_EQ(codeOf(sim.post("/api/user/login/autoLogin", withToken)), 200);
}

}  // namespace
