#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "sdk/core/ZQCache.h"
#include "sdk/net/RequestData.h"
#include "tests/net/RequestDataTestSupport.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Expected signatures are worked out independently of the code under test:
// md5("sv" + md5(values in key order + secret)), computed with Python's hashlib.
TEST_F(RequestDataTest, EmptyParametersCarryExactlyTheCommonKeysAndTheirSignature) {
  const Value signedParams = RequestData::getPostDic(Dictionary{});
  EXPECT_EQ(signedParams, Value(Dictionary{{"app_id", kTestAppId},
                                           {"ip", kTestIp},
                                           {"report_ip", kTestIp},
                                           {"timestamp", "1700000000"},
                                           {"sign", "39677c61c2f90221c3657041657d9f42"}}));
}

TEST_F(RequestDataTest, CommonValuesReplaceTheCallersAndACallersSignIsSignedThenReplaced) {
  ZQCache::saveToken("tok-1");
  const Dictionary given{{"token", "mine"}, {"timestamp", "1"}, {"sign", "x"}};
  const Value signedParams = RequestData::getPostDic(given);
  EXPECT_EQ(signedParams["token"], Value("tok-1"));
  EXPECT_EQ(signedParams["timestamp"], Value("1700000000"));
  EXPECT_EQ(signedParams["sign"], Value("10a55b1e39869fe155b54984b211b523"));
  EXPECT_EQ(given, (Dictionary{{"token", "mine"}, {"timestamp", "1"}, {"sign", "x"}}));
}

TEST_F(RequestDataTest, KeysSortNaturallyAndValuesBecomeTextByKind) {
  // Signed text: "1" "2" "20001" "7" "1" "" "1.2.3.4" "[\"x\/y\"]" "1.2.3.4" "1700000000".
  const Dictionary given{{"b10", true},
                         {"b9", 7},
                         {"B1", "1"},
                         {"a_b", "2"},
                         {"d", Dictionary{{"nested", "ignored"}}},
                         {"list", Array{"x/y"}}};
  EXPECT_EQ(RequestData::getPostDic(given)["sign"], Value("f25373238834b09c40422cf050c31d39"));
}

TEST_F(RequestDataTest, AMissingValueRemovesItsKeyAndAnEmptyAddressIsSent) {
  ZQSDKInfoModel::singleton().setLocalIP("");
  switchToBundleWithConfig({{"app_secret", kTestAppSecret}, {"sign_prefix", kTestSignPrefix}});
  const Value signedParams =
      RequestData::getPostDic(Dictionary{{"app_id", "caller"}, {"ip", "caller"}, {"token", "t"}});
  ASSERT_TRUE(signedParams.isDictionary());
  EXPECT_EQ(signedParams.dictionary()->keys(),
            (std::vector<std::string>{"ip", "report_ip", "timestamp", "sign"}));
  EXPECT_EQ(signedParams["ip"], Value(""));
  EXPECT_EQ(signedParams["report_ip"], Value(""));
}

TEST_F(RequestDataTest, ANonDictionaryGoesOutEmptyAndUnsigned) {
  for (const Value& given : {Value(), Value::null(), Value("a=b"), Value(Array{"x"})}) {
    EXPECT_EQ(RequestData::getPostDic(given), Value(Dictionary{})) << given.describe();
    EXPECT_EQ(RequestData::getToolPostDic(given), Value(Dictionary{})) << given.describe();
  }
}

TEST_F(RequestDataTest, ToolsRequestsAreSignedWithTheToolsCredentialsOnly) {
  ZQCache::saveToken("tok-1");
  const Value signedParams = RequestData::getToolPostDic(Dictionary{{"q", "v"}});
  EXPECT_EQ(signedParams, Value(Dictionary{{"q", "v"},
                                           {"app_id", kTestToolAppId},
                                           {"timestamp", "1700000000"},
                                           {"sign", "1e58ef91a9fc9f28aa9b90270c696d82"}}));
}

TEST_F(RequestDataTest, TheAppCredentialsAreKeptOnceFoundAndToolCredentialsReadEveryTime) {
  EXPECT_EQ(RequestData::getPostDic(Dictionary{})["app_id"], Value(kTestAppId));
  Dictionary changed = testConfig();
  changed.set("app_id", "99999");
  changed.set("ip_app_id", "88888");
  switchToBundleWithConfig(changed);
  EXPECT_EQ(RequestData::getPostDic(Dictionary{})["app_id"], Value(kTestAppId));
  EXPECT_EQ(RequestData::getToolPostDic(Dictionary{})["app_id"], Value("88888"));
}

TEST_F(RequestDataTest, TheAppIdIsReadAgainWhileItIsMissing) {
  switchToBundleWithConfig({{"sign_prefix", kTestSignPrefix}});
  EXPECT_FALSE(RequestData::getPostDic(Dictionary{}).dictionary()->contains("app_id"));
  switchToBundleWithConfig(testConfig());
  EXPECT_EQ(RequestData::getPostDic(Dictionary{})["app_id"], Value(kTestAppId));
}

TEST_F(RequestDataTest, SigningWithoutThePrefixSettingLogsOneClearLine) {
  Dictionary config = testConfig();
  config.erase("sign_prefix");
  switchToBundleWithConfig(config);
  platform::ScopedSystemLogCapture capture;
  EXPECT_EQ(RequestData::getPostDic(Dictionary{})["sign"],
            Value("5512ebc1c80b360aa4e80bcfa3ec2ba8"));
  const auto lines = capture.lines();  // the configuration's own lines come first
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("\"sign_prefix\"") != std::string::npos;
                          }),
            1);
}

TEST_F(RequestDataTest, ResultOutputLiftsTheResultDictionary) {
  const struct {
    Value answer;
    Value flat;
  } cases[] = {
      {Dictionary{{"code", 200}, {"result", Dictionary{{"uid", "1"}}}},
       Dictionary{{"code", 200}, {"uid", "1"}}},
      {Dictionary{{"code", 200}, {"uid", "0"}, {"result", Dictionary{{"uid", "1"}, {"t", 2}}}},
       Dictionary{{"code", 200}, {"uid", "1"}, {"t", 2}}},
      {Dictionary{{"result", "x"}}, Dictionary{{"result", "x"}}},
      {Dictionary{{"code", 1}}, Dictionary{{"code", 1}}},
      {Array{"x"}, Array{"x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestData::resultOutput(c.answer), c.flat) << c.answer.describe();
  }
}

}  // namespace
