/*
 * Pins the exact text that describeLine gives for single transcript lines: SDK messages and
 * at-once answers become aligned columns, and an unrecognized line comes back unchanged.
 */
#include "host/SarvendelTranscriptSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(SarvendelTranscriptSummaryTest, NamesTheMessageAndShowsItsOutcome) {
  const std::string line = SarvendelTranscriptSummary::describeLine(
      R"(CorvathSDK UnityLogMethod {  "type" : 1000,  "subType" : 1,  "success" : true,  )"
      R"("result" : "{  \"account_token\" : \"abc\"}",  "service_code" : 200,  "service_msg" : "成功"})");
  EXPECT_EQ(line, "1000 login                      ok      sub 1  code 200  \"成功\"  result {\"account_token\":\"abc\"}");
}

TEST(SarvendelTranscriptSummaryTest, FailureWithoutResult) {
  // The zero subType, the empty result and the absent service_code leave no column in the expected
  // text, whereas the login message shows sub 1 and code 200.
  const std::string line = SarvendelTranscriptSummary::describeLine(
      R"(CorvathSDK UnityLogMethod {"type":3103,"subType":0,"success":false,"result":"","service_msg":"交易失败 code:x"})");
  EXPECT_EQ(line, "3103 purchase failed            FAILED  \"交易失败 code:x\"");
}

TEST(SarvendelTranscriptSummaryTest, AtOnceAnswersAndOtherLines) {
  EXPECT_EQ(SarvendelTranscriptSummary::describeLine(R"(at-once f_getDeviceIP "127.0.0.1")"),
            "at-once f_getDeviceIP           = \"127.0.0.1\"");
  EXPECT_EQ(SarvendelTranscriptSummary::describeLine("something else"), "something else");
  EXPECT_EQ(SarvendelTranscriptSummary::typeName(9999), "type 9999");
}

TEST(SarvendelTranscriptSummaryTest, LongResultsAreShortenedOnACharacterBoundary) {
  // The doubled escapes leave \" in the line, so that result stays one JSON string that itself
  // holds JSON.
  std::string result = "{\\\"k\\\" : \\\"";
  for (int i = 0; i < 150; ++i) result += "长";
  result += "\\\"}";
  const std::string line = SarvendelTranscriptSummary::describeLine(
      "CorvathSDK UnityLogMethod {\"type\":3001,\"success\":true,\"result\":\"" + result + "\"}");
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line.substr(line.size() - 3), "...");
  const std::string kept = line.substr(line.find("result ") + 7);
  // Less the dots and the 6-byte opening, 203 bytes leave 194, so at most 64 of the 150 characters
  // (192 bytes) fit.
  EXPECT_LE(kept.size(), 203u);
  EXPECT_EQ((kept.size() - 3 - 6) % 3, 0u);  // {"k":" then whole three-byte characters
}

}  // namespace
