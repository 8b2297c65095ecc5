// Operations on the signed-in account: automatic login with the stored login token, bind and
// unbind of outside identities, and the deletion request with its cancellation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/account/ZQLoginBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/account/AccountTestSupport.h"

namespace accounttest {
namespace {

using platform::Dictionary;
using platform::Value;

class AccountOperationsTest : public AccountTest {
 protected:
  // Signs a guest in through both steps; the answer's user id.
  std::string signInAsGuest() {
    HandlerCalls exchange;
    login->loginThird(0, exchange.handler());
    EXPECT_TRUE(exchange.waitFor());
    HandlerCalls account;
    login->requestZQAccount(exchange.last().result["result"]["account_token"].textOr(),
                            account.handler());
    EXPECT_TRUE(account.waitFor());
    EXPECT_TRUE(account.last().success);
    return account.last().result["result"]["user_id"].textOr();
  }

  std::string facebookAccountToken(const std::string& userID) {
    return sim.post("/api/user/account/facebookLogin", {{"userID", userID}})["result"]
        ["account_token"].textOr();
  }

  std::shared_ptr<ZQLoginBiz> login = std::make_shared<ZQLoginBiz>();
};

TEST_F(AccountOperationsTest, AutomaticLoginStoresBeforeAnsweringAndSetsTheUser) {
  const std::string user = signInAsGuest();
  const Value token = ZQCache::getToken();
  ZQSDKInfoModel::singleton().setUserID("someone-else");

  std::string userAtHandler;
  HandlerCalls calls;
  ZQSDK_CompletionHandler record = calls.handler();
  login->requestAutoLoginWithHandler([&](bool ok, const Dictionary& result) {
    userAtHandler = ZQSDKInfoModel::singleton().userID();
    record(ok, result);
  });
  ASSERT_TRUE(calls.waitFor());
  EXPECT_TRUE(calls.last().success);
  EXPECT_EQ(calls.last().result["result"]["user_id"], Value(user));
  EXPECT_EQ(userAtHandler, user);
  EXPECT_EQ(ZQCache::getToken(), token);
}

TEST_F(AccountOperationsTest, AutomaticLoginFailuresTouchTheTokenOnlyFor10002) {
  struct Case {
    const char* name;
    Dictionary fault;  // none: the server answers the stored token itself
    int64_t code;
    Value tokenAfter;
  };
  const Case cases[] = {
      {"unknown token answers 10002", {}, 10002, Value("")},
      {"another code", {{"mode", "code"}, {"code", 10005}}, 10005, Value("stale-token")},
      {"transport failure", {{"mode", "http_500"}}, -1, Value("stale-token")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQCache::saveToken("stale-token");
    if (!c.fault.empty()) {
      Dictionary fault = c.fault;
      fault.set("path", "/api/user/login/autoLogin");
      sim.armFault(fault);
    }
    Value tokenAtHandler;
    HandlerCalls calls;
    ZQSDK_CompletionHandler record = calls.handler();
    login->requestAutoLoginWithHandler([&](bool ok, const Dictionary& result) {
      tokenAtHandler = ZQCache::getToken();
      record(ok, result);
    });
    ASSERT_TRUE(calls.waitFor());
    EXPECT_FALSE(calls.last().success);
    EXPECT_EQ(calls.last().result["code"].integerValue(), c.code);
    EXPECT_EQ(tokenAtHandler, c.tokenAfter);
    EXPECT_EQ(ZQCache::getToken(), c.tokenAfter);
  }
}

TEST_F(AccountOperationsTest, BindAndUnbindAnswerOnceEach) {
  const std::string user = signInAsGuest();
  const std::string identity = facebookAccountToken("fb-bind-1");

  HandlerCalls bound;
  login->bindAccount(identity, bound.handler());
  ASSERT_TRUE(bound.waitFor());
  EXPECT_TRUE(bound.last().success);
  EXPECT_EQ(bound.last().result["result"]["user_id"], Value(user));

  HandlerCalls unbound;
  login->unBindAccount(identity, unbound.handler());
  ASSERT_TRUE(unbound.waitFor());
  EXPECT_TRUE(unbound.last().success);

  // A later request has been answered: any second answer of the first two would be in by now.
  HandlerCalls again;
  login->unBindAccount(identity, again.handler());
  ASSERT_TRUE(again.waitFor());
  EXPECT_EQ(bound.count(), 1u);
  EXPECT_EQ(unbound.count(), 1u);
  EXPECT_FALSE(again.last().success);
  EXPECT_EQ(again.last().result,
            (Dictionary{{"result", Dictionary{{"msg", "this identity is not bound to the account"},
                                              {"code", 10005}}}}));
}

TEST_F(AccountOperationsTest, FailuresAnswerTheServersMessageAndCodeOrEmptyTexts) {
  signInAsGuest();
  const std::string identity = facebookAccountToken("fb-bind-2");
  sim.armFault({{"path", "/api/user/account/bind"}, {"mode", "no_body"}});
  HandlerCalls bound;
  login->bindAccount(identity, bound.handler());
  ASSERT_TRUE(bound.waitFor());
  EXPECT_FALSE(bound.last().success);
  EXPECT_EQ(bound.last().result,
            (Dictionary{{"result", Dictionary{{"msg", "服务端异常"}, {"code", "-1"}}}}));

  sim.armFault({{"path", "/api/user/account/unBind"}, {"mode", "code"}, {"code", 10004}});
  HandlerCalls unbound;
  login->unBindAccount(identity, unbound.handler());
  ASSERT_TRUE(unbound.waitFor());
  EXPECT_FALSE(unbound.last().success);
  EXPECT_EQ(unbound.last().result["result"]["code"], Value(10004));
}

TEST_F(AccountOperationsTest, DeletionRequestAndCancellationLeaveTheLogin) {
  const std::string user = signInAsGuest();
  const Value token = ZQCache::getToken();

  HandlerCalls requested;
  login->logOutUserInfo(requested.handler());
  ASSERT_TRUE(requested.waitFor());
  EXPECT_TRUE(requested.last().success);
  EXPECT_EQ(requested.last().result["result"]["deletion_requested"], Value(1));

  HandlerCalls cancelled;
  login->cancelLogOutUserInfo(cancelled.handler());
  ASSERT_TRUE(cancelled.waitFor());
  EXPECT_TRUE(cancelled.last().success);
  EXPECT_EQ(cancelled.last().result["result"]["deletion_requested"], Value(0));

  HandlerCalls nothingToCancel;
  login->cancelLogOutUserInfo(nothingToCancel.handler());
  ASSERT_TRUE(nothingToCancel.waitFor());
  EXPECT_FALSE(nothingToCancel.last().success);
  EXPECT_EQ(nothingToCancel.last().result["result"]["code"], Value(10006));

  EXPECT_EQ(requested.count(), 1u);
  EXPECT_EQ(cancelled.count(), 1u);
  EXPECT_EQ(ZQSDKInfoModel::singleton().userID(), user);
  EXPECT_EQ(ZQCache::getToken(), token);
}

}  // namespace
}  // namespace accounttest
