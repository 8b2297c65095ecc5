#include "host/ZQSDK_Unity_IOSPlugin.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Runtime.h"
#include "platform/base/SystemLog.h"
#include "platform/storage/UserDefaults.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Runtime;
using platform::UserDefaults;
using platform::Value;

// Stands in for the adapter: probe operations on the class "ZQSDKAdapter", removed after each
// test so that a real adapter registered in the same process keeps its own operations.
class ZQSDK_Unity_IOSPluginTest : public TestDeviceFixture {
 protected:
  ZQSDK_Unity_IOSPluginTest() {
    Runtime& runtime = Runtime::shared();
    runtime.registerClass("ZQSDKAdapter");
    add("t_probe:", [this](const Value& params) {
      received_.push_back(params);
      return Value();
    });
    // Answers at once the way the adapter does: under the key the dispatcher passes.
    add("t_answer:", [this](const Value& params) {
      received_.push_back(params);
      const Value& key = params["UserDefault_Key"];
      if (key.isText()) UserDefaults::standard().set(*key.text(), "answer");
      return Value();
    });
    add("t_storeThenThrow:", [](const Value& params) -> Value {
      UserDefaults::standard().set(params["UserDefault_Key"].textOr("stray"), "partial");
      throw std::runtime_error("boom");
    });
  }

  ~ZQSDK_Unity_IOSPluginTest() override {
    for (const std::string& selector : added_) {
      Runtime::shared().removeClassOperation("ZQSDKAdapter", selector);
    }
  }

  void add(std::string selector, Runtime::ClassOperation operation) {
    added_.push_back(selector);
    Runtime::shared().addClassOperation("ZQSDKAdapter", std::move(selector), std::move(operation));
  }

  std::vector<Value> received_;
  std::vector<std::string> added_;
  platform::ScopedSystemLogCapture log_;
};

TEST_F(ZQSDK_Unity_IOSPluginTest, DispatchesTheNameWithAColonAndTheParametersAsTheyCame) {
  const Dictionary params{{"type", "2"}, {"json", "{}"}};
  ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName("t_probe", params);
  ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName("t_probe", Value());
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[0], Value(params));
  EXPECT_TRUE(received_[1].isAbsent());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ZQSDK_Unity_IOSPluginTest, UnknownOperationsLogAFailure) {
  for (const std::string name : {"t_probe:", "t_missing", "T_PROBE"}) {
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(name, Dictionary{});
  }
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(log_.lines(), std::vector<std::string>(3, "ZQSDK_IOSPlugin Fail"));
}

TEST_F(ZQSDK_Unity_IOSPluginTest, BlankNamesDoNothing) {
  for (const std::string name : {"", "   ", " \t"}) {
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(name, Dictionary{});
    EXPECT_TRUE(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod(name, Dictionary{}).isAbsent());
  }
  EXPECT_TRUE(received_.empty());
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_TRUE(UserDefaults::standard().object("").isAbsent());
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AnExceptionOfTheOperationIsCaughtAndLogged) {
  const Dictionary params{{"UserDefault_Key", "k"}};
  EXPECT_NO_THROW(ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName("t_storeThenThrow", params));
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "调用 achievePlatFormIOSWithMethodName异常-->t_storeThenThrow: params-->" +
                                 Value(params).describe() + "  reason:boom");
  EXPECT_EQ(UserDefaults::standard().object("k"), Value("partial"));  // done before stays done
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AtOnceEntryReturnsWhatTheOperationStored) {
  const Dictionary params{{"type", "1"}, {"UserDefault_Key", "game value"}};
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("t_answer", params), Value("answer"));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0], Value(Dictionary{{"type", "1"}, {"UserDefault_Key", "t_answer"}}));
  EXPECT_EQ(UserDefaults::standard().object("t_answer"), Value("answer"));
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AtOnceEntryOfAnOperationThatStoresNothingGivesEmptyText) {
  UserDefaults::standard().set("t_probe", "stale answer");
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("t_probe", Dictionary{}), Value(""));
  EXPECT_EQ(UserDefaults::standard().object("t_probe"), Value(""));
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AtOnceEntryWithoutParametersPassesNone) {
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("t_answer", Value()), Value(""));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_TRUE(received_[0].isAbsent());
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AtOnceEntryOfAnUnknownOperation) {
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("t_missing", Dictionary{}), Value(""));
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"ZQSDK_IOSPlugin Fail"});
}

TEST_F(ZQSDK_Unity_IOSPluginTest, AtOnceEntryKeepsWhatAFailingOperationStored) {
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("t_storeThenThrow", Dictionary{}),
            Value("partial"));
  EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
