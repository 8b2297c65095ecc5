// The way back to the game: the message text, the delegate's purchase messages, and the launch
// wiring that installs them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDK_UnityFramework.h"
#include "platform/base/SystemLog.h"
#include "tests/host/AdapterTestFixture.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

using ZQSDKAdapterMessageTest = AdapterTestFixture;

TEST_F(ZQSDKAdapterMessageTest, MessageTextIsSingleLinePrettyJsonForTheGameObject) {
  const Dictionary payload{{"code", 0},
                           {"msg", "登录成功 a/b"},
                           {"result", Dictionary{{"uid", "u1"}, {"n", 1}}},
                           {"extra", "stays behind"}};
  ZQSDKAdapter::sendMsgToUnity(true, 1000, 2, payload);
  const std::vector<GameMessage> messages = game_.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].gameObject, "CorvathSDK");
  EXPECT_EQ(messages[0].method, "UnityLogMethod");
  EXPECT_EQ(messages[0].text,
            R"({  "type" : 1000,  "subType" : 2,  "success" : true,  )"
            R"("result" : "{  \"uid\" : \"u1\",  \"n\" : 1}",  )"
            R"("service_code" : 0,  "service_msg" : "登录成功 a\/b"})");
}

TEST_F(ZQSDKAdapterMessageTest, WithoutPayloadOnlyTheFourMembersAreSent) {
  ZQSDKAdapter::sendMsgToUnity(false, 4100, 0, Value());
  ASSERT_EQ(game_.messages().size(), 1u);
  EXPECT_EQ(game_.messages()[0].text,
            R"({  "type" : 4100,  "subType" : 0,  "success" : false,  "result" : ""})");
}

TEST_F(ZQSDKAdapterMessageTest, PayloadShapes) {
  struct Case {
    const char* name;
    Dictionary payload;
    Dictionary expected;  // the message parsed back
  };
  const std::vector<Case> cases = {
      {"progress keeps only msg", Dictionary{{"msg", "处理中"}, {"step", 2}},
       Dictionary{{"type", 3105}, {"subType", 0}, {"success", true}, {"result", ""},
                  {"service_msg", "处理中"}}},
      {"result list gives empty text", Dictionary{{"result", Array{1, 2}}},
       Dictionary{{"type", 3105}, {"subType", 0}, {"success", true}, {"result", ""}}},
      {"text code stays text", Dictionary{{"code", "10101"}, {"msg", "请输入标签值"}},
       Dictionary{{"type", 3105}, {"subType", 0}, {"success", true}, {"result", ""},
                  {"service_code", "10101"}, {"service_msg", "请输入标签值"}}},
      {"empty result dictionary", Dictionary{{"result", Dictionary{}}},
       Dictionary{{"type", 3105}, {"subType", 0}, {"success", true}, {"result", "{}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_.clear();
    ZQSDKAdapter::sendMsgToUnity(true, 3105, 0, c.payload);
    ASSERT_EQ(game_.parsed().size(), 1u);
    EXPECT_EQ(game_.parsed()[0], Value(c.expected));
  }
}

TEST_F(ZQSDKAdapterMessageTest, AResultJsonCannotHoldIsSentAsEmptyText) {
  ZQSDKAdapter::sendMsgToUnity(true, 3001, 0,
                               Dictionary{{"result", Dictionary{{"when", platform::Date{1}}}}});
  ASSERT_EQ(game_.parsed().size(), 1u);
  EXPECT_EQ(game_.parsed()[0]["result"], Value(""));
}

TEST_F(ZQSDKAdapterMessageTest, DelegateMessagesAreSentByTheirPurchaseMeaning) {
  struct Case {
    int64_t type;
    int64_t sentType;
    bool success;
    bool logged;
  };
  const std::vector<Case> cases = {
      {3100, 2000, true, false}, {3101, 3101, true, true},   {3102, 3102, false, false},
      {3103, 3103, false, false}, {3104, 3104, false, false}, {3105, 3105, true, true},
      {3106, 3106, false, false}, {3107, 3107, false, false}, {3108, 3108, false, false},
      {3109, 2000, true, false}, {2000, 2000, true, false},  {4107, 2000, true, false},
      {9999, 2000, true, false},
  };
  const Dictionary payload{{"code", "1"}, {"msg", "m"}, {"result", Dictionary{{"k", "v"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    game_.clear();
    platform::ScopedSystemLogCapture log;
    ZQSDKAdapter::ShareInstance().receivedMessage(payload, c.type);
    ASSERT_EQ(game_.parsed().size(), 1u);
    const Value message = game_.parsed()[0];
    EXPECT_EQ(message["type"], Value(c.sentType));
    EXPECT_EQ(message["subType"], Value(0));
    EXPECT_EQ(message["success"], Value(c.success));
    EXPECT_EQ(message["result"], Value(R"({  "k" : "v"})"));
    EXPECT_EQ(message["service_code"], Value("1"));
    if (c.logged) {
      EXPECT_EQ(log.lines(),
                std::vector<std::string>{"recievedMessage = " + Value(payload).describe()});
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(ZQSDKAdapterMessageTest, SupportReadyMessageHasEmptyResult) {
  ZQSDKAdapter::ShareInstance().receivedMessage(Dictionary{}, 2000);
  ASSERT_EQ(game_.messages().size(), 1u);
  EXPECT_EQ(game_.messages()[0].text,
            R"({  "type" : 2000,  "subType" : 0,  "success" : true,  "result" : ""})");
}

TEST_F(ZQSDKAdapterMessageTest, WithoutRuntimeTheMessageIsLost) {
  ZQSDK_UnityFramework::ShareInstance().setUfw(nullptr);
  ZQSDKAdapter::sendMsgToUnity(true, 1000, 0, Value());
  EXPECT_TRUE(game_.messages().empty());
}

TEST_F(ZQSDKAdapterMessageTest, InitDataWiresTheFacadeInOrder) {
  ZQSDKAdapter::ShareInstance().initData();
  std::vector<std::string> operations;
  for (const auto& call : facade_->calls) operations.push_back(call.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"setDelegate", "logFileSetup",
                                                  "addSDKToUnityCallBackWithResultHandler"}));
  EXPECT_EQ(facade_->delegate.get(), &ZQSDKAdapter::ShareInstance());
}

TEST_F(ZQSDKAdapterMessageTest, StoredOrdersAreVerifiedAgainThreeSecondsAfterLaunch) {
  ZQSDKAdapter::ShareInstance().initData();
  const size_t wiring = facade_->calls.size();
  clock_.advance(2.9);
  EXPECT_EQ(facade_->calls.size(), wiring);
  clock_.advance(0.1);
  ASSERT_EQ(facade_->calls.size(), wiring + 1);
  EXPECT_EQ(facade_->calls.back().operation, "dealUnFinishOrders");
  EXPECT_EQ(facade_->calls.back().arguments, (Array{"", "VERITY"}));
}

TEST_F(ZQSDKAdapterMessageTest, UnsolicitedMessagesSucceedWithTheirOwnType) {
  ZQSDKAdapter::ShareInstance().initData();
  ASSERT_TRUE(facade_->resultHandler);
  for (const int64_t type : {2001, 2002, 4107, 4108, 4201}) {
    SCOPED_TRACE(type);
    game_.clear();
    facade_->resultHandler(type, Dictionary{{"result", Dictionary{{"isPrivacy", "1"}}}});
    ASSERT_EQ(game_.parsed().size(), 1u);
    EXPECT_EQ(game_.parsed()[0], Value(Dictionary{{"type", type},
                                                  {"subType", 0},
                                                  {"success", true},
                                                  {"result", R"({  "isPrivacy" : "1"})"}}));
  }
}

}  // namespace
