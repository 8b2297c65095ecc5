// The adapter's table of game-callable operations, called by name through the dispatcher's
// message entry: which facade operation each reaches with which arguments, and which message its
// answer becomes.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/ZQSDK_Unity_IOSPlugin.h"
#include "platform/base/SystemLog.h"
#include "tests/host/AdapterTestFixture.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

using ZQSDKAdapterOperationsTest = AdapterTestFixture;

struct MessageOf {
  int64_t type;
  int64_t subType;
};

struct OperationCase {
  const char* name;
  Value params;
  const char* facadeOperation;
  Array arguments;
  std::optional<MessageOf> answer;  // nullopt: the operation passes no handler
};

const std::vector<OperationCase>& operationCases() {
  static const std::vector<OperationCase> cases = {
      // Accounts: "type" is read as a number from text or numbers alike.
      {"f_login", Dictionary{{"type", "5"}}, "loginThird", {5}, MessageOf{1000, 5}},
      {"f_login", Dictionary{{"type", 5}}, "loginThird", {5}, MessageOf{1000, 5}},
      {"f_login", Dictionary{}, "loginThird", {0}, MessageOf{1000, 0}},
      {"f_login", Value("no dictionary"), "loginThird", {0}, MessageOf{1000, 0}},
      {"f_accountLogin", Dictionary{{"type", "2"}, {"accountToken", "tok"}}, "requestZQAccount",
       {"tok"}, MessageOf{1003, 2}},
      {"f_accountLogin", Dictionary{}, "requestZQAccount", {Value()}, MessageOf{1003, 0}},
      {"f_bind", Dictionary{{"type", 17}, {"accountToken", "line"}}, "bindAccount", {"line"},
       MessageOf{1001, 17}},
      {"f_unBind", Dictionary{{"type", "3"}, {"accountToken", 7}}, "unBindAccount", {7},
       MessageOf{1002, 3}},
      {"f_userLogout", Dictionary{{"type", 9}}, "logOutUserInfo", {}, MessageOf{1007, 0}},
      {"f_cancelUserLogout", Value(), "cancelLogOutUserInfo", {}, MessageOf{1008, 0}},
      {"f_autoLogin", Dictionary{}, "requestAutoLoginWithHandler", {}, MessageOf{1005, 1}},
      {"f_accountLogout", Dictionary{{"type", "16"}}, "logoutThird", {16}, MessageOf{1006, 16}},
      // Purchases: only the text "1" subscribes; the order always pays with "apple".
      {"f_applePay", Dictionary{{"json", R"({"product_id":"p1","pay_type":"google"})"}},
       "createOrderWithDic", {Dictionary{{"product_id", "p1"}, {"pay_type", "apple"}}, false},
       MessageOf{3002, 0}},
      {"f_applePay", Dictionary{{"json", R"({"product_id":"p1"})"}, {"isSubscribe", "1"}},
       "createOrderWithDic", {Dictionary{{"product_id", "p1"}, {"pay_type", "apple"}}, true},
       MessageOf{3003, 0}},
      {"f_applePay", Dictionary{{"isSubscribe", 1}}, "createOrderWithDic",
       {Dictionary{{"pay_type", "apple"}}, false}, MessageOf{3002, 0}},
      {"f_applePay", Dictionary{{"json", "not json"}, {"isSubscribe", "true"}},
       "createOrderWithDic", {Dictionary{{"pay_type", "apple"}}, false}, MessageOf{3002, 0}},
      {"f_getProductList", Dictionary{}, "getProductList", {"apple"}, MessageOf{3001, 0}},
      // Reports answer nothing.
      {"f_gameStepReport", Dictionary{{"json", R"({"step":3,"name":"tutorial"})"}},
       "gameStepReport", {Dictionary{{"step", 3}, {"name", "tutorial"}}}, std::nullopt},
      {"f_gameErrorReport", Dictionary{{"json", ""}}, "gameErrReport", {Dictionary{}},
       std::nullopt},
      {"f_adEventReport", Dictionary{}, "gameAdCashReport", {Dictionary{}}, std::nullopt},
      {"f_eventReport",
       Dictionary{{"channel", "2"}, {"eventKey", "level_up"}, {"json", R"({"level":4})"}},
       "eventReportWithChannel", {2, "level_up", Dictionary{{"level", 4}}}, std::nullopt},
      {"f_eventReport", Dictionary{}, "eventReportWithChannel", {0, Value(), Dictionary{}},
       std::nullopt},
      {"f_faceBookPurchaseReport", Dictionary{{"price", "0.99"}, {"currency", "USD"}},
       "FaceBookPurchaseReport", {0.99, "USD"}, std::nullopt},
      {"f_faceBookPurchaseReport", Dictionary{{"price", 5}}, "FaceBookPurchaseReport",
       {5.0, Value()}, std::nullopt},
      {"f_adjust_purchaseEvent", Dictionary{{"eventKey", "buy"}, {"json", R"({"sku":"s"})"}},
       "adjust_purchaseEvent", {"buy", Dictionary{{"sku", "s"}}}, std::nullopt},
      // Support and the partner.
      {"f_AIHelp_init", Dictionary{}, "initAIHelp", {}, std::nullopt},
      {"f_AIHelp_setupInfo",
       Dictionary{{"userName", "Ann"}, {"userID", 42}, {"serverID", "s1"}, {"userTags", "vip"}},
       "setAIHelpUserName", {"Ann", 42, "s1", "vip"}, std::nullopt},
      {"f_AIHelp_setupInfo", Dictionary{}, "setAIHelpUserName",
       {Value(), Value(), Value(), Value()}, std::nullopt},
      {"f_AIHelp_showRPA", Dictionary{{"entranceId", "E1"}, {"welcomeMessage", "你好"}},
       "showAIHelpRPAWithEntranceId", {"E1", "你好"}, std::nullopt},
      {"f_AIHelp_setLanguage", Dictionary{{"language", "ja"}}, "setAIHelpLanguage", {"ja"},
       std::nullopt},
      {"f_tavrinRealName",
       Dictionary{{"json", R"({"accountId":"a","server_id":1,"server_name":"S",)"
                           R"("character_id":"c","character_name":"C"})"}},
       "tavrinRealNameWithAccountId", {"a", 1, "S", "c", "C"}, MessageOf{4301, 0}},
      {"f_tavrinRealName", Dictionary{{"json", "{broken"}}, "tavrinRealNameWithAccountId",
       {Value(), Value(), Value(), Value(), Value()}, MessageOf{4301, 0}},
      // Device facts and permissions that answer nothing.
      {"f_gotoDeviceSetting", Dictionary{}, "gotoDeviceSetting", {}, std::nullopt},
      {"f_requestPermission", Dictionary{{"type", "2"}}, "requestPermission", {2}, std::nullopt},
      {"f_openURL", Dictionary{{"urlStr", "https://example.com/a"}}, "jumpOtherAppWithUrlStr",
       {"https://example.com/a"}, std::nullopt},
      // Push, local notifications and consent.
      {"f_jgPush_addTags", Dictionary{{"tags", "a,b"}}, "jgPush_addTags", {Array{"a", "b"}},
       MessageOf{4100, 0}},
      {"f_jgPush_addTags", Dictionary{{"tags", "a,"}}, "jgPush_addTags", {Array{"a", ""}},
       MessageOf{4100, 0}},
      {"f_jgPush_addTags", Dictionary{{"tags", " a , b"}}, "jgPush_addTags",
       {Array{" a ", " b"}}, MessageOf{4100, 0}},
      {"f_jgPush_addTags", Dictionary{{"tags", ""}}, "jgPush_addTags", {Array{""}},
       MessageOf{4100, 0}},
      {"f_jgPush_deleteTags", Dictionary{{"tags", "x"}}, "jgPush_deleteTags", {Array{"x"}},
       MessageOf{4102, 0}},
      {"f_jgPush_cleanTags", Dictionary{}, "jgPush_cleanTagsWithHandler", {}, MessageOf{4101, 0}},
      {"f_jgPush_getTags", Dictionary{}, "jgPush_getTagsWithHandler", {}, MessageOf{4103, 0}},
      {"f_jgPush_regid", Dictionary{}, "jgPush_regidWithHandler", {}, MessageOf{4104, 0}},
      {"f_jgPush_local",
       Dictionary{{"title", "t"}, {"body", "b"}, {"timeInterval", "60"}, {"userInfo", "{}"}},
       "jgPush_local",
       {Dictionary{{"title", "t"}, {"body", "b"}, {"timeInterval", "60"}, {"userInfo", "{}"}}},
       MessageOf{4105, 0}},
      {"f_jgPush_removeLocal", Dictionary{{"push_id", "n1"}}, "jgPush_removeLocal", {"n1"},
       MessageOf{4106, 0}},
      {"f_jgPush_removeLocal", Dictionary{}, "jgPush_removeLocal", {Value()}, MessageOf{4106, 0}},
      {"f_ump_show", Dictionary{}, "ump_showWithHandler", {}, MessageOf{4202, 0}},
      {"f_ump_isPrivacy", Dictionary{}, "ump_isPrivacyHandler", {}, MessageOf{4203, 0}},
  };
  return cases;
}

TEST_F(ZQSDKAdapterOperationsTest, EveryOperationReadsItsKeysAndAnswersWithItsType) {
  for (const OperationCase& c : operationCases()) {
    SCOPED_TRACE(std::string(c.name) + " " + c.params.describe());
    facade_->calls.clear();
    game_.clear();
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(c.name, c.params);
    ASSERT_EQ(facade_->calls.size(), 1u);
    const RecordingAdapterFacade::Call& call = facade_->calls[0];
    EXPECT_EQ(call.operation, c.facadeOperation);
    EXPECT_EQ(Value(call.arguments), Value(c.arguments));
    EXPECT_TRUE(game_.messages().empty());  // answers come only from the facade
    ASSERT_EQ(static_cast<bool>(call.handler), c.answer.has_value());
    if (!c.answer) continue;

    call.handler(false, Dictionary{{"code", "-1"}, {"msg", "网络异常"}});
    call.handler(true, Dictionary{{"code", 1}, {"msg", "ok"}, {"result", Dictionary{{"k", "v"}}}});
    const std::vector<Value> sent = game_.parsed();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["type"], Value(c.answer->type));
    EXPECT_EQ(sent[0]["subType"], Value(c.answer->subType));
    EXPECT_EQ(sent[0]["success"], Value(false));
    EXPECT_EQ(sent[1]["type"], Value(c.answer->type));
    EXPECT_EQ(sent[1]["success"], Value(true));
  }
}

TEST_F(ZQSDKAdapterOperationsTest, AnswersCarryTheFacadePayloadUnchanged) {
  ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName("f_bind", Dictionary{{"type", "2"}});
  ASSERT_EQ(facade_->calls.size(), 1u);
  facade_->calls[0].handler(
      true, Dictionary{{"code", 0}, {"msg", "绑定成功"}, {"result", Dictionary{{"uid", "42"}}}});
  ASSERT_EQ(game_.messages().size(), 1u);
  EXPECT_EQ(game_.messages()[0].text,
            R"({  "type" : 1001,  "subType" : 2,  "success" : true,  )"
            R"("result" : "{  \"uid\" : \"42\"}",  "service_code" : 0,  "service_msg" : "绑定成功"})");
}

TEST_F(ZQSDKAdapterOperationsTest, MissingTagsAreRefusedAtOnceWithoutTheFacade) {
  for (const char* name : {"f_jgPush_addTags", "f_jgPush_deleteTags"}) {
    SCOPED_TRACE(name);
    game_.clear();
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(name, Dictionary{{"tag", "a"}});
    EXPECT_TRUE(facade_->calls.empty());
    ASSERT_EQ(game_.parsed().size(), 1u);
    const Value message = game_.parsed()[0];
    EXPECT_EQ(message["type"], Value(std::string(name) == "f_jgPush_addTags" ? 4100 : 4102));
    EXPECT_EQ(message["success"], Value(false));
    EXPECT_EQ(message["result"], Value(""));
    EXPECT_EQ(message["service_code"], Value("10101"));
    EXPECT_EQ(message["service_msg"], Value("请输入标签值"));
  }
}

TEST_F(ZQSDKAdapterOperationsTest, PartnerResultReachesTheGameWholeWithItsCodeAndMessage) {
  ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName("f_tavrinRealName", Dictionary{});
  ASSERT_EQ(facade_->calls.size(), 1u);
  const Dictionary partner{{"code", 1}, {"message", "资料不完整"}, {"is_complete", false},
                           {"accountId", "a"}};
  facade_->calls[0].handler(false, partner);
  facade_->calls[0].handler(true, Dictionary{});
  const std::vector<Value> sent = game_.parsed();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Value(Dictionary{
                         {"type", 4301},
                         {"subType", 0},
                         {"success", false},
                         {"result", R"({  "code" : 1,  "message" : "资料不完整",  )"
                                    R"("is_complete" : false,  "accountId" : "a"})"},
                         {"service_code", 1},
                         {"service_msg", "资料不完整"},
                     }));
  // A result without "code" and "message" leaves the service fields out.
  EXPECT_EQ(sent[1], Value(Dictionary{
                         {"type", 4301}, {"subType", 0}, {"success", true}, {"result", "{}"}}));
}

TEST_F(ZQSDKAdapterOperationsTest, MalformedValuesAreCaughtByTheDispatcherAndSendNothing) {
  struct Case {
    const char* name;
    Dictionary params;
  };
  const std::vector<Case> cases = {
      {"f_applePay", Dictionary{{"json", "[1,2]"}}},
      {"f_gameStepReport", Dictionary{{"json", "[]"}}},
      {"f_jgPush_addTags", Dictionary{{"tags", 3}}},
      {"f_jgPush_deleteTags", Dictionary{{"tags", Value::null()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedSystemLogCapture log;
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(c.name, c.params);
    EXPECT_TRUE(facade_->calls.empty());
    EXPECT_TRUE(game_.messages().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("调用 achievePlatFormIOSWithMethodName异常-->" +
                                       std::string(c.name) + ":",
                                   0),
              0u);
  }
}

}  // namespace
