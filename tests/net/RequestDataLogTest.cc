#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/core/ZQCache.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/RequestLogMask.h"
#include "tests/net/RequestDataTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using platform::Dictionary;
using platform::Value;

class RequestDataLogTest : public RequestDataTest {
 protected:
  RequestDataLogTest()
      : server_([](httplib::Server& s) {
          s.Post(".*", [](const httplib::Request& req, httplib::Response& res) {
            if (req.path.find("fail") != std::string::npos) {
              res.status = 500;
              res.set_content(R"({"token":"ECHOED-LOGIN-TOKEN"})", "application/json");
              return;
            }
            res.set_content(R"({"code":200,"msg":"ok","result":{"token":"ANSWER-TOKEN",)"
                            R"("account_token":"ANSWER-ACCOUNT-TOKEN","user_id":"u-42"}})",
                            "application/json");
          });
        }) {}

  // Everything the SDK logger printed while one POST went and came back.
  std::string logOfPost(const std::string& path, const Dictionary& params) {
    testing::internal::CaptureStdout();
    post(server_.url(path), params);
    return testing::internal::GetCapturedStdout();
  }

  LocalHttpServer server_;
};

bool has(const std::string& log, const std::string& part) {
  return log.find(part) != std::string::npos;
}

TEST_F(RequestDataLogTest, TheLoginTokenAndEveryOutsideCredentialAreMaskedInRequestsAndAnswers) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  ZQCache::saveToken("STORED-LOGIN-TOKEN");
  const Dictionary credentials{
      {"accessToken", "FB-ACCESS"},
      {"authenticationToken", "FB-AUTHENTICATION"},
      {"access_token", "VK-ACCESS"},
      {"identityToken", "APPLE-IDENTITY"},
      {"authorizationCode", "APPLE-CODE"},
      {"auth_token", "TW-AUTH"},
      {"token_secret", "TW-SECRET"},
      {"account_token", "ACCOUNT-TOKEN"},
      {"signature", "GC-SIGNATURE"},
      {"salt", "GC-SALT"},
      {"nested", Dictionary{{"oauth_token", "NESTED-TOKEN"}}},
      {"list", platform::Array{Dictionary{{"tokenSecret", "LISTED-SECRET"}}}},
      {"user_id", "u-42"},
  };
  const std::string log = logOfPost("/api/user/account/twitterLogin", credentials);

  for (const char* secret :
       {"STORED-LOGIN-TOKEN", "FB-ACCESS", "FB-AUTHENTICATION", "VK-ACCESS", "APPLE-IDENTITY",
        "APPLE-CODE", "TW-AUTH", "TW-SECRET", "ACCOUNT-TOKEN", "GC-SIGNATURE", "GC-SALT",
        "NESTED-TOKEN", "LISTED-SECRET", "ANSWER-TOKEN", "ANSWER-ACCOUNT-TOKEN", kTestAppSecret}) {
    EXPECT_FALSE(has(log, secret)) << secret;
  }
  // The request and answer lines are there, with everything else as it is.
  EXPECT_TRUE(
      has(log, "请求的URL= " + server_.url("/api/user/account/twitterLogin") + " \n postDic = {"));
  EXPECT_TRUE(has(log, " \n  successresponseObject:{"));
  EXPECT_TRUE(has(log, "u-42"));
  EXPECT_TRUE(has(log, RequestLogMask::kMask));
  EXPECT_TRUE(has(log, kTestAppId));
}

TEST_F(RequestDataLogTest, AFailureLineMasksToo) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  ZQCache::saveToken("STORED-LOGIN-TOKEN");
  const std::string log = logOfPost("/api/fail", Dictionary{{"access_token", "VK-ACCESS"}});
  EXPECT_TRUE(has(log, "errorDic:Error Domain=com.alamofire.error.serialization.response"));
  for (const char* secret : {"STORED-LOGIN-TOKEN", "VK-ACCESS", "ECHOED-LOGIN-TOKEN"}) {
    EXPECT_FALSE(has(log, secret)) << secret;
  }
}

TEST_F(RequestDataLogTest, TraceRequestsLogOnlyTheirSummaryUnlessTraceLoggingIsOn) {
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  info.setCanlog(true);
  const Dictionary step{{"extend", "e-1"}, {"step_info", "s-1"}};
  const std::string path = "/api/game_trace/step_report";

  info.setCanTrace_log(false);
  const std::string quiet = logOfPost(path, step);
  EXPECT_TRUE(has(quiet, "game step report. extend:e-1  stepInfo:s-1"));
  EXPECT_FALSE(has(quiet, "请求的URL="));

  info.setCanTrace_log(true);
  const std::string loud = logOfPost(path, step);
  EXPECT_TRUE(has(loud, "game step report. extend:e-1  stepInfo:s-1"));
  EXPECT_TRUE(has(loud, "postDic = "));
  EXPECT_TRUE(has(loud, "successresponseObject:"));

  // A transport failure is logged also when quiet.
  info.setCanTrace_log(false);
  testing::internal::CaptureStdout();
  post(LocalHttpServer::refusingUrl("/api/game_trace/sdk_step_report"), Dictionary{});
  const std::string failed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(has(failed, "errorDic:Error Domain=NSURLErrorDomain Code=-1004"));
  EXPECT_FALSE(has(failed, "请求的URL="));
}

TEST_F(RequestDataLogTest, PayVerificationWritesItsSummaryLine) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  const std::string log =
      logOfPost("/api/recharge/notify/apple",
                Dictionary{{"userID", "u-1"}, {"order_id", "o-1"}, {"payment", "0.99"}});
  EXPECT_TRUE(has(log, "pay Veritify userID:u-1 order_id:o-1 payment:0.99"));
  EXPECT_TRUE(has(log, "postDic = "));
}

TEST_F(RequestDataLogTest, NothingIsLoggedWithLoggingOff) {
  ZQSDKInfoModel::singleton().setCanlog(false);
  EXPECT_EQ(logOfPost("/api/game_trace/step_report", Dictionary{{"extend", "e"}}), "");
  EXPECT_EQ(logOfPost("/api/user/login", Dictionary{}), "");
}

}  // namespace
