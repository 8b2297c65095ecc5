#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "sdk/net/RequestData.h"
#include "tests/net/RequestDataTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Records "ZQNotification_Response_Data_Error" while it exists.
class DataErrorObserver {
 public:
  DataErrorObserver()
      : token_(platform::NotificationCenter::defaultCenter().addObserver(
            "ZQNotification_Response_Data_Error", [this](const platform::Notification& n) {
              onMainThread_ = platform::MainLoop::main().isMainThread();
              userInfos_.push_back(n.userInfo);
              objects_.push_back(n.object);
            })) {}
  ~DataErrorObserver() { platform::NotificationCenter::defaultCenter().removeObserver(token_); }

  const std::vector<Dictionary>& userInfos() const { return userInfos_; }
  const std::vector<Value>& objects() const { return objects_; }
  bool onMainThread() const { return onMainThread_; }

 private:
  const uint64_t token_;
  std::vector<Dictionary> userInfos_;
  std::vector<Value> objects_;
  bool onMainThread_ = false;
};

// Answers POST /answer/<n> with the n-th (status, content type, body).
struct Answer {
  int status;
  const char* contentType;
  std::string body;
};

LocalHttpServer answering(const std::vector<Answer>& answers) {
  return LocalHttpServer([&answers](httplib::Server& s) {
    auto handler = [&answers](const httplib::Request& req, httplib::Response& res) {
      const Answer& a = answers.at(std::stoul(req.matches[1]));
      res.status = a.status;
      if (a.contentType != nullptr) {
        res.set_content(a.body, a.contentType);
      } else {
        res.body = a.body;
      }
    };
    s.Post(R"(.*/answer/(\d+))", handler);
    s.Get(R"(.*/answer/(\d+))", handler);
  });
}

TEST_F(RequestDataTest, PostSendsTheSignedFormAndReadsTheCodeFromNumbersAndTextsAlike) {
  const struct {
    const char* body;
    int32_t code;
    bool ok;
  } cases[] = {
      {R"({"code":"200","msg":"ok"})", 200, true},
      {R"({"code":200})", 200, true},
      {R"({"code":"0200"})", 200, true},
      {R"({"code":"200.0"})", 200, true},
      {R"({"code":200.0})", 200, true},
      {R"({"code":0})", 0, false},
      {R"({"msg":"no code"})", 0, false},
      {R"({"code":"10002","msg":"expired"})", 10002, false},
      {R"([200])", 0, false},
  };
  std::vector<Answer> answers;
  for (const auto& c : cases) answers.push_back({200, "application/json", c.body});
  const LocalHttpServer server = answering(answers);

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].body);
    const RequestOutcome outcome = post(server.url("/api/x/answer/" + std::to_string(i)));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.code, cases[i].code);
    EXPECT_EQ(outcome.ok, cases[i].ok);
    EXPECT_EQ(outcome.response, platform::json::parse(cases[i].body));  // exactly as sent
  }
  const ReceivedRequest sent = server.requests().front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.params,
            (std::multimap<std::string, std::string>{{"app_id", kTestAppId},
                                                     {"ip", kTestIp},
                                                     {"report_ip", kTestIp},
                                                     {"sign", "39677c61c2f90221c3657041657d9f42"},
                                                     {"timestamp", "1700000000"}}));
}

TEST_F(RequestDataTest, PostAnswerWithoutBodyFailsAndThenNotifiesWithTheAddress) {
  const std::vector<Answer> answers{{200, nullptr, ""}, {200, "application/json", " "}};
  const LocalHttpServer server = answering(answers);
  for (const std::string path : {"/api/user/login/answer/0", "/api/game_trace/answer/1"}) {
    SCOPED_TRACE(path);
    DataErrorObserver observer;
    const std::string url = server.url(path);
    RequestOutcome outcome;
    size_t notificationsAtCompletion = 99;
    RequestData::postURL(url, Dictionary{}, [&](int32_t code, bool ok, const Value& response) {
      outcome = {code, ok, response, platform::MainLoop::main().isMainThread(), outcome.calls + 1};
      notificationsAtCompletion = observer.userInfos().size();
    });
    ASSERT_TRUE(pumpUntil([&] { return !observer.userInfos().empty(); }));
    platform::MainLoop::main().runUntilIdle();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.response, Value(Dictionary{{"code", "-1"}, {"msg", "服务端异常"}}));
    EXPECT_EQ(notificationsAtCompletion, 0u);  // the completion runs first
    ASSERT_EQ(observer.userInfos().size(), 1u);
    EXPECT_EQ(observer.userInfos()[0], (Dictionary{{"reqUrl", url}}));
    EXPECT_TRUE(observer.objects()[0].isAbsent());
    EXPECT_TRUE(observer.onMainThread());
  }
}

TEST_F(RequestDataTest, PostTransportFailuresGiveTheNetworkFailureDictionary) {
  const std::vector<Answer> answers{
      {500, "application/json", R"({"code":200,"msg":"server down"})"},
      {404, "text/html", "<html>missing</html>"},
      {200, "text/plain", R"({"code":200})"},
      {200, "application/json", "{not json"},
  };
  const LocalHttpServer server = answering(answers);
  std::vector<std::string> urls;
  for (size_t i = 0; i < answers.size(); ++i) {
    urls.push_back(server.url("/api/x/answer/" + std::to_string(i)));
  }
  urls.push_back(LocalHttpServer::refusingUrl("/api/user/login"));
  urls.push_back("/api/user/login");  // no server base known yet
  DataErrorObserver observer;
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const RequestOutcome outcome = post(url);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.response, Value(Dictionary{{"code", "-1"}, {"msg", "网络异常"}}));
  }
  EXPECT_TRUE(observer.userInfos().empty());
}

TEST_F(RequestDataTest, EveryAcceptedContentTypeIsReadAsJson) {
  std::vector<Answer> answers;
  for (const char* type : {"application/json", "text/html", "text/json", "text/javascript",
                           "application/x-javascript", "text/html; charset=UTF-8"}) {
    answers.push_back({200, type, R"({"code":200})"});
  }
  const LocalHttpServer server = answering(answers);
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(answers[i].contentType);
    const RequestOutcome outcome = post(server.url("/answer/" + std::to_string(i)));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.response, Value(Dictionary{{"code", 200}}));
  }
}

TEST_F(RequestDataTest, PostCompletesAfterTheCallHasReturnedFromAnyThread) {
  const std::vector<Answer> answers{{200, "application/json", R"({"code":200})"}};
  const LocalHttpServer server = answering(answers);
  bool returned = false;
  bool completedAfterReturn = false;
  int calls = 0;
  RequestData::postURL(server.url("/answer/0"), Dictionary{}, [&](int32_t, bool, const Value&) {
    completedAfterReturn = returned;
    ++calls;
  });
  returned = true;
  ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
  EXPECT_TRUE(completedAfterReturn);

  // Signed and sent from a global queue, as the server selection does; answered on the main
  // thread.
  std::atomic<bool> onMainThread{false};
  std::atomic<int> globalCalls{0};
  platform::globalQueue().async([&] {
    RequestData::postURL(server.url("/answer/0"), Dictionary{},
                         [&](int32_t code, bool, const Value&) {
                           onMainThread = platform::MainLoop::main().isMainThread() && code == 200;
                           ++globalCalls;
                         });
  });
  ASSERT_TRUE(pumpUntil([&] { return globalCalls > 0; }));
  EXPECT_TRUE(onMainThread);
}

TEST_F(RequestDataTest, GetSendsTheToolsSignatureAsTheQueryAndReadsTheCode) {
  const std::vector<Answer> answers{
      {200, "application/json", R"({"code":200,"result":{"ip":"5.6.7.8"}})"},
      {200, "application/json", R"({"code":"403","msg":"bad sign"})"},
  };
  const LocalHttpServer server = answering(answers);
  platform::ScopedSystemLogCapture capture;
  const RequestOutcome ok = get(server.url("/api/Ip/answer/0"));
  EXPECT_EQ(ok.calls, 1);
  EXPECT_TRUE(ok.onMainThread);
  EXPECT_EQ(ok.code, 200);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.response,
            Value(Dictionary{{"code", 200}, {"result", Dictionary{{"ip", "5.6.7.8"}}}}));
  const RequestOutcome refused = get(server.url("/api/Ip/answer/1"));
  EXPECT_EQ(refused.code, 403);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.response, Value(Dictionary{{"code", "403"}, {"msg", "bad sign"}}));

  const ReceivedRequest sent = server.requests().front();
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.query, "app_id=30001&sign=e4241bc3a9aec74c11fd45f5e7ddfff7&timestamp=1700000000");
  // The parameters go to the system log whatever the SDK's log switch says.
  const auto lines = capture.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "getToolPostDic = {\n    app_id = 30001;\n    timestamp = 1700000000;\n"
                       "    sign = e4241bc3a9aec74c11fd45f5e7ddfff7;\n}"),
            2);
}

TEST_F(RequestDataTest, GetFailuresGiveTheStatusAndTheFailureDictionary) {
  const std::vector<Answer> answers{
      {200, nullptr, ""},
      {500, "application/json", R"({"code":500,"msg":"维护中"})"},
      {502, "application/json", R"({"msg":1})"},
      {500, "text/html", "<html>down</html>"},
      {200, "text/plain", "plain words"},
  };
  const LocalHttpServer server = answering(answers);
  auto url = [&](int n) { return server.url("/api/Ip/answer/" + std::to_string(n)); };
  // The failing address is the one sent, query included.
  auto sent = [&](int n) {
    return url(n) + "?app_id=30001&sign=e4241bc3a9aec74c11fd45f5e7ddfff7&timestamp=1700000000";
  };
  const char* kUrlKey = "NSErrorFailingURLStringKey";
  const struct {
    std::string url;
    int32_t code;
    Dictionary response;
  } cases[] = {
      // An answer without a body completes too, so that the caller's lookup can end.
      {url(0), 200, {{kUrlKey, sent(0)}, {"msg", "zero byte resource"}, {"code", 200}}},
      // A JSON body longer than ten characters gives its "msg".
      {url(1), 500, {{kUrlKey, sent(1)}, {"msg", "维护中"}, {"code", 500}}},
      {url(2),
       502,
       {{kUrlKey, sent(2)}, {"msg", "Request failed: bad gateway (502)"}, {"code", 502}}},
      // The page is no JSON: the failure is the parser's, caused by the status failure that
      // carries the answer.
      {url(3),
       500,
       {{kUrlKey, sent(3)},
        {"msg",
         "The data couldn\xE2\x80\x99t be read because it isn\xE2\x80\x99t in the correct format."},
        {"descript", "<html>down</html>"},
        {"code", 500}}},
      // Longer than ten characters but no JSON: "msg" goes.
      {url(4), 200, {{kUrlKey, sent(4)}, {"code", 200}}},
  };
  DataErrorObserver observer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const RequestOutcome outcome = get(c.url);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.response, Value(c.response));
  }
  EXPECT_TRUE(observer.userInfos().empty());

  const std::string nowhere = LocalHttpServer::refusingUrl("/api/Ip");
  const RequestOutcome refused = get(nowhere);
  EXPECT_EQ(refused.code, 0);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.response["msg"], Value("Could not connect to the server."));
  EXPECT_EQ(refused.response["code"], Value(0L));
}

}  // namespace
