// The operations that answer at once, through the dispatcher's at-once entry (the answer comes
// back from the user defaults) and through its message entry (nothing is stored).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/ZQSDK_Unity_IOSPlugin.h"
#include "platform/storage/UserDefaults.h"
#include "tests/host/AdapterTestFixture.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::UserDefaults;
using platform::Value;

using ZQSDKAdapterAtOnceTest = AdapterTestFixture;

struct AtOnceCase {
  const char* name;
  Dictionary params;
  std::function<void(RecordingAdapterFacade&)> answer;  // sets what the facade answers
  const char* facadeOperation;
  Array arguments;
  Value expected;
};

std::vector<AtOnceCase> atOnceCases() {
  return {
      {"f_checkPermission", Dictionary{{"type", "6"}},
       [](RecordingAdapterFacade& f) { f.permissionAnswer = true; }, "checkPermission", {6}, "1"},
      {"f_checkPermission", Dictionary{{"type", 2}},
       [](RecordingAdapterFacade& f) { f.permissionAnswer = false; }, "checkPermission", {2}, "0"},
      {"f_getDeviceInfo", Dictionary{},
       [](RecordingAdapterFacade& f) {
         f.deviceInfo = Dictionary{{"model", "iPhone14,5"}, {"memory", 6}};
       },
       "getDeviceInfo", {}, R"({  "model" : "iPhone14,5",  "memory" : 6})"},
      {"f_getDeviceInfo", Dictionary{},
       [](RecordingAdapterFacade& f) { f.deviceInfo = Array{"no dictionary"}; }, "getDeviceInfo",
       {}, ""},
      {"f_getDeviceIP", Dictionary{}, [](RecordingAdapterFacade& f) { f.deviceIP = "0.0.0.0"; },
       "getDeviceIP", {}, "0.0.0.0"},
      {"f_getCountry", Dictionary{}, [](RecordingAdapterFacade& f) { f.country = "US"; },
       "getCountry", {}, "US"},
      {"f_getCurrentLanguage", Dictionary{},
       [](RecordingAdapterFacade& f) { f.language = "zh-Hans-CN"; }, "getCurrentLanguage", {},
       "zh-Hans-CN"},
      {"f_getAppsFlyerID", Dictionary{},
       [](RecordingAdapterFacade& f) { f.appsFlyerID = "1690000000000-123"; }, "getAppsFlyerID",
       {}, "1690000000000-123"},
      // The facade answering none stores nothing, so the entry returns the "" it put first.
      {"f_getAppsFlyerID", Dictionary{}, [](RecordingAdapterFacade& f) { f.appsFlyerID = Value(); },
       "getAppsFlyerID", {}, ""},
      {"f_isTimeStampOut", Dictionary{{"time", "1700000000"}},
       [](RecordingAdapterFacade& f) { f.timeStampOutAnswer = false; }, "IsTimeStampOut",
       {1700000000}, "0"},
      {"f_isTimeStampOut", Dictionary{{"time", 1600000000}},
       [](RecordingAdapterFacade& f) { f.timeStampOutAnswer = true; }, "IsTimeStampOut",
       {1600000000}, "1"},
      {"f_isTimeStampOut", Dictionary{},
       [](RecordingAdapterFacade& f) { f.timeStampOutAnswer = false; }, "IsTimeStampOut", {0},
       "0"},
  };
}

TEST_F(ZQSDKAdapterAtOnceTest, AtOnceEntryReturnsTheAnswerStoredUnderTheName) {
  for (const AtOnceCase& c : atOnceCases()) {
    SCOPED_TRACE(std::string(c.name) + " " + Value(c.params).describe());
    facade_->calls.clear();
    c.answer(*facade_);
    EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod(c.name, c.params), c.expected);
    EXPECT_EQ(UserDefaults::standard().object(c.name), c.expected);
    ASSERT_EQ(facade_->calls.size(), 1u);
    EXPECT_EQ(facade_->calls[0].operation, c.facadeOperation);
    EXPECT_EQ(Value(facade_->calls[0].arguments), Value(c.arguments));
    EXPECT_TRUE(game_.messages().empty());
  }
}

TEST_F(ZQSDKAdapterAtOnceTest, MessageEntryAsksTheFacadeButStoresNothing) {
  for (const AtOnceCase& c : atOnceCases()) {
    SCOPED_TRACE(c.name);
    UserDefaults::standard().remove(c.name);
    facade_->calls.clear();
    c.answer(*facade_);
    ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(c.name, c.params);
    EXPECT_EQ(facade_->calls.size(), 1u);
    EXPECT_TRUE(UserDefaults::standard().object(c.name).isAbsent());
  }
}

TEST_F(ZQSDKAdapterAtOnceTest, ATimeWithoutIntegerValueCountsAsOutOfDate) {
  facade_->timeStampOutAnswer = false;
  for (const Value& time : {Value(Dictionary{{"t", 1}}), Value(Array{1}), Value::null()}) {
    SCOPED_TRACE(time.describe());
    facade_->calls.clear();
    EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("f_isTimeStampOut",
                                                               Dictionary{{"time", time}}),
              Value("1"));
    EXPECT_TRUE(facade_->calls.empty());
  }
}

TEST_F(ZQSDKAdapterAtOnceTest, AnOperationAnsweringByMessageReturnsEmptyTextAtOnce) {
  EXPECT_EQ(ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod("f_login", Dictionary{{"type", "7"}}),
            Value(""));
  ASSERT_EQ(facade_->calls.size(), 1u);
  facade_->calls[0].handler(true, Dictionary{{"result", Dictionary{}}});
  ASSERT_EQ(game_.parsed().size(), 1u);
  EXPECT_EQ(game_.parsed()[0]["subType"], Value(7));
}

TEST_F(ZQSDKAdapterAtOnceTest, AtOnceAnswersGoUnderTheKeyTheParametersName) {
  // Called directly, as the dispatcher would with its own key.
  ZQSDKAdapter::f_getCountry(Dictionary{{"UserDefault_Key", "country_slot"}});
  EXPECT_TRUE(UserDefaults::standard().object("country_slot").isAbsent());  // none is not stored
  facade_->country = "JP";
  ZQSDKAdapter::f_getCountry(Dictionary{{"UserDefault_Key", "country_slot"}});
  EXPECT_EQ(UserDefaults::standard().object("country_slot"), Value("JP"));
  ZQSDKAdapter::f_getCountry(Dictionary{{"UserDefault_Key", ""}});
  EXPECT_TRUE(UserDefaults::standard().object("").isAbsent());
}

}  // namespace
