// The Game Center sign-in: the signature asked for at once, its values posted to the login
// server, and a signature error reaching the handler as a failure.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "platform/signin/LocalPlayer.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Value;

constexpr char kGameCenterPath[] = "/api/user/account/gameCenterLogin";

// A login server on 127.0.0.1 that answers every Game Center login with an account token.
LocalHttpServer::Routes gameCenterLogin() {
  return [](httplib::Server& server) {
    server.Post(kGameCenterPath, [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"code":200,"msg":"ok","result":{"account_token":"gc-account"}})",
                           "application/json");
    });
  };
}

class GameCenterTest : public AccountTest {
 protected:
  void signedInAs(const std::string& playerID, Dictionary more = {}) {
    more.set("playerID", playerID);
    testDevice.device().setSettingForTesting("gameCenter", more);
  }

  ZQAppleBiz apple;
};

TEST_F(GameCenterTest, PostsTheSignatureAndAnswersWithTheLoginServersAnswer) {
  signedInAs("G:1234567");
  HandlerCalls calls;
  apple.getGameCenterUserID(calls.handler());
  ASSERT_TRUE(calls.waitFor());
  EXPECT_TRUE(calls.last().success);
  EXPECT_EQ(calls.last().result["code"].integerValue(), 200);
  EXPECT_FALSE(calls.last().result["result"]["account_token"].textOr().empty());
}

TEST_F(GameCenterTest, ParametersCarryTheSignatureInBase64AndTheShortPlayerId) {
  LocalHttpServer server(gameCenterLogin());
  ZQPhpHeartbeat::shareInstance().setO_loginUrl(server.url());
  struct Case {
    const char* playerID;
    const char* shortUserID;  // none: not posted
  };
  const Case cases[] = {{"G:1234", "1234"}, {"ab", nullptr}, {"a", nullptr}, {"abc", "c"},
                        {"G:玩家一", "玩家一"}};
  size_t posted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerID);
    signedInAs(c.playerID, {{"publicKeyUrl", "https://gc.example/key-7.cer"},
                            {"signature", platform::Data{0xfb, 0xff, 0x00, 0x3e}},
                            {"salt", "salt"},
                            {"timestamp", 1700000000123LL}});
    HandlerCalls calls;
    apple.getGameCenterUserID(calls.handler());
    ASSERT_TRUE(calls.waitFor());
    EXPECT_TRUE(calls.last().success);
    const std::vector<ReceivedRequest> received = server.requests();
    ASSERT_EQ(received.size(), ++posted);
    const auto& params = received.back().params;
    auto only = [&](const char* key) {
      EXPECT_EQ(params.count(key), 1u) << key;
      return params.count(key) ? params.find(key)->second : std::string();
    };
    EXPECT_EQ(only("playerID"), c.playerID);
    EXPECT_EQ(only("publicKeyUrl"), "https://gc.example/key-7.cer");
    EXPECT_EQ(only("signature"), "+/8APg==");
    EXPECT_EQ(only("salt"), "c2FsdA==");
    EXPECT_EQ(only("gc_timestamp"), "1700000000123");
    EXPECT_EQ(params.count("sign"), 1u);
    if (c.shortUserID) {
      EXPECT_EQ(only("shortUserID"), c.shortUserID);
    } else {
      EXPECT_EQ(params.count("shortUserID"), 0u);
    }
  }
}

TEST_F(GameCenterTest, SignatureErrorIsAFailureWhateverItsCode) {
  struct Case {
    Dictionary error;
    Dictionary result;
  };
  const Case cases[] = {
      {{{"code", 0}, {"message", "odd success"}},
       {{"msg", "odd success"}, {"code", 0}}},
      {{{"code", 3}, {"message", "communications failure"}, {"GKServerStatusCode", 5019}},
       {{"GKServerStatusCode", 5019}, {"msg", "communications failure"}, {"code", 3}}},
  };
  for (const Case& c : cases) {
    signedInAs("G:1234567", {{"signatureError", c.error}});
    HandlerCalls calls;
    apple.getGameCenterUserID(calls.handler());
    ASSERT_TRUE(calls.waitFor());
    EXPECT_FALSE(calls.last().success);
    EXPECT_EQ(calls.last().result, (Dictionary{{"result", c.result}}));
  }
}

TEST_F(GameCenterTest, DoesNotWaitForTheAuthentication) {
  signedInAs("G:1234567",
             {{"authenticationError", Dictionary{{"code", 2}, {"message", "cancelled"}}}});
  HandlerCalls calls;
  apple.getGameCenterUserID(calls.handler());
  ASSERT_TRUE(calls.waitFor());
  EXPECT_TRUE(calls.last().success);
  EXPECT_FALSE(platform::LocalPlayer::local().isAuthenticated());
}

TEST_F(GameCenterTest, WithoutAPlayerTheSignatureErrorReachesTheHandler) {
  HandlerCalls calls;
  apple.getGameCenterUserID(calls.handler());
  ASSERT_TRUE(calls.waitFor());
  EXPECT_FALSE(calls.last().success);
  EXPECT_EQ(calls.last().result["result"]["code"], Value(platform::kGameCenterErrorNotAuthenticated));
  EXPECT_FALSE(platform::LocalPlayer::local().isAuthenticated());
}

TEST_F(GameCenterTest, WithoutAHandlerNothingIsPosted) {
  LocalHttpServer server(gameCenterLogin());
  ZQPhpHeartbeat::shareInstance().setO_loginUrl(server.url());
  signedInAs("G:1234567");
  apple.getGameCenterUserID({});
  HandlerCalls later;
  apple.getGameCenterUserID(later.handler());
  ASSERT_TRUE(later.waitFor());
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace accounttest
