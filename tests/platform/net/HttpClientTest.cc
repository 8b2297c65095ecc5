/*
 * Runs HttpClient against a real HTTP server on this machine and checks both ends of the exchange.
 * A test usually registers handlers on a LocalHttpServer, sends through the fixture's send() or
 * directly through post(), and pumps the main loop until the completion has run. It then compares
 * the HttpResult with the expected answer or failure, and sometimes the request the server
 * recorded. Completions arrive through the main loop, which the fixture binds to the test thread,
 * so a test that did not pump would never see its result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "tests/platform/net/HttpClientTestFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Pump.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

using HttpClientTest = HttpClientTestFixture;

// Sends form bodies and accepts JSON and HTML. Accepting text/html matters for the failure table
// below: a 500 page of that type passes the content type check and gets as far as the JSON reader.
HttpClientConfiguration formClient() {
  HttpClientConfiguration configuration;
  configuration.requestHeaders = {{"Content-Type", "application/x-www-form-urlencoded"},
                                  {"X-Extra", "yes"}};
  configuration.acceptableContentTypes = {"application/json", "text/html"};
  return configuration;
}

// Pins the exact bytes of the form body. The order is part of the expectation: keys come out
// sorted at each level, so "a" precedes "b" and nested k1 precedes k2, although the literal lists
// them the other way round.
TEST_F(HttpClientTest, PostSendsTheParametersAsAFormBodyWithTheConfiguredHeaders) {
  std::string extraHeader;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Post("/api/form", [&](const httplib::Request& req, httplib::Response& res) {
      extraHeader = req.get_header_value("X-Extra");
      res.set_content(R"({"code":200,"msg":"ok"})", "application/json");
    });
  });
  const HttpClient client(formClient());
  // One parameter for each encoding rule. In "x y&z=1/?" the blank, & and = are escaped while /
  // and ? stay, giving x%20y%26z%3D1/?. True becomes 1, a nested key becomes nested[k1], each
  // array element repeats list[], null becomes the text <null>, and non-ASCII keys and values are
  // escaped as UTF-8 bytes.
  const Dictionary parameters{{"b", "x y&z=1/?"},
                              {"a", 7},
                              {"flag", true},
                              {"nested", Dictionary{{"k2", "v"}, {"k1", "w"}}},
                              {"list", Array{"p", "q"}},
                              {"nothing", Value::null()},
                              {"名", "值"}};
  const HttpResult result = send(client, true, server.url("/api/form"), parameters);

  // The text after << is evaluated only when the assertion fails, so failure is not dereferenced
  // on a success.
  ASSERT_TRUE(result.succeeded()) << result.failure->localizedDescription();
  EXPECT_EQ(result.answer, Value(Dictionary{{"code", 200}, {"msg", "ok"}}));
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_EQ(result.response->mimeType, "application/json");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(extraHeader, "yes");
  EXPECT_EQ(requests[0].body,
            "a=7&b=x%20y%26z%3D1/?&flag=1&list%5B%5D=p&list%5B%5D=q&nested%5Bk1%5D=w&"
            "nested%5Bk2%5D=v&nothing=%3Cnull%3E&%E5%90%8D=%E5%80%BC");
  // Decoding on the server must give back the original text, which shows that the escaping loses
  // nothing.
  EXPECT_EQ(requests[0].params.find("b")->second, "x y&z=1/?");
  EXPECT_EQ(requests[0].params.find("名")->second, "值");
}

// A GET puts the same sorted encoding into the query and leaves the body empty: app_id comes
// before timestamp although it is given second.
TEST_F(HttpClientTest, GetSendsTheParametersAsTheQueryString) {
  LocalHttpServer server([](httplib::Server& s) {
    s.Get("/api/Ip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":"200"})", "application/json");
    });
  });
  const HttpClient client(formClient());
  const HttpResult result =
      send(client, false, server.url("/api/Ip"), {{"timestamp", "1700000000"}, {"app_id", "3"}});

  ASSERT_TRUE(result.succeeded());
  // The quoted "200" stays a text; it is not turned into the number 200.
  EXPECT_EQ(result.answer, Value(Dictionary{{"code", "200"}}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].query, "app_id=3&timestamp=1700000000");
  EXPECT_TRUE(requests[0].body.empty());
}

// Runs a table of answers through one client. The content type is checked first, so a text/plain
// answer fails even with valid JSON. With an accepted type, a 500 with JSON fails for its status.
// An empty or single-blank body with a good status succeeds with an empty Value.
TEST_F(HttpClientTest, AnswersAreJudgedByContentTypeThenStatusThenBody) {
  struct Case {
    const char* name;
    int status;
    const char* contentType;  // nullptr: no Content-Type header
    const char* body;
    bool succeeded;
    Value answer;
    // Successful cases hold "" and 0 here and in code; the loop moves on before it reads them.
    const char* domain;
    long code;
    // True where the body cannot be read as JSON and the status is bad as well. The JSON error is
    // then on top, and the status failure beneath it holds the response and the bytes.
    bool underlyingCarriesTheAnswer;
  };
  const Case cases[] = {
      {"json", 200, "application/json", R"({"code":200})", true, Value(Dictionary{{"code", 200}}),
       "", 0, false},
      {"json with charset", 200, "application/json; charset=utf-8", "[1]", true, Value(Array{1}),
       "", 0, false},
      {"another accepted type", 201, "text/html", R"({"code":"0"})", true,
       Value(Dictionary{{"code", "0"}}), "", 0, false},
      {"empty body without type", 200, nullptr, "", true, Value(), "", 0, false},
      {"one blank", 200, "application/json", " ", true, Value(), "", 0, false},
      {"no content", 204, nullptr, "", true, Value(), "", 0, false},
      {"type not accepted", 200, "text/plain", R"({"code":200})", false, Value(),
       kResponseErrorDomain, kUrlErrorCannotDecodeContentData, false},
      {"empty body of a type not accepted", 200, "text/plain", "", false, Value(),
       kResponseErrorDomain, kUrlErrorCannotDecodeContentData, false},
      {"server error with JSON", 500, "application/json", R"({"code":500,"msg":"down"})", false,
       Value(), kResponseErrorDomain, kUrlErrorBadServerResponse, false},
      {"server error without body", 503, nullptr, "", false, Value(), kResponseErrorDomain,
       kUrlErrorBadServerResponse, false},
      {"server error page", 500, "text/html", "<html>broken</html>", false, Value(),
       kJsonErrorDomain, kJsonErrorPropertyListRead, true},
      {"not JSON", 200, "application/json", "{code:", false, Value(), kJsonErrorDomain,
       kJsonErrorPropertyListRead, false},
      // Only an object or an array is JSON at the top level.
      {"null", 200, "application/json", "null", false, Value(), kJsonErrorDomain,
       kJsonErrorPropertyListRead, false},
      {"a bare number", 200, "application/json", "7", false, Value(), kJsonErrorDomain,
       kJsonErrorPropertyListRead, false},
      {"a bare text", 200, "application/json", R"("ok")", false, Value(), kJsonErrorDomain,
       kJsonErrorPropertyListRead, false},
      {"an empty array", 200, "application/json", "[]", true, Value(Array{}), "", 0, false},
  };
  // The case index travels in the path, so one route serves the whole table: /case/10 answers with
  // cases[10], the server error page.
  LocalHttpServer server([&](httplib::Server& s) {
    s.Post(R"(/case/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
      const Case& c = cases[std::stoi(req.matches[1])];
      res.status = c.status;
      if (c.contentType != nullptr) {
        res.set_content(c.body, c.contentType);
      } else {
        // Setting the body directly names no content type. The cases that come here have an empty
        // body.
        res.body = c.body;
      }
    });
  });
  const HttpClient client(formClient());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const HttpResult result = send(client, true, server.url("/case/" + std::to_string(i)));
    EXPECT_EQ(result.succeeded(), c.succeeded);
    EXPECT_EQ(result.answer, c.answer);
    // A response is expected even for a failure, because the server did answer in each of these
    // cases.
    ASSERT_TRUE(result.response.has_value());
    EXPECT_EQ(result.response->statusCode, c.status);
    if (c.succeeded) continue;
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->domain, c.domain);
    EXPECT_EQ(result.failure->code, c.code);
    EXPECT_EQ(result.failure->userInfo[kHttpFailureUrlKey],
              Value(server.url("/case/" + std::to_string(i))));
    // Picks the failure that should hold the server's answer: the underlying one for the 500 HTML
    // page, the top one otherwise.
    const HttpFailure& carrier =
        c.underlyingCarriesTheAnswer ? *result.failure->underlying : *result.failure;
    // An unreadable body with a good status gives a bare JSON error, with neither response nor
    // underlying failure. Wrapping the constant in std::string makes this a comparison of text and
    // not of pointers.
    if (c.domain == std::string(kJsonErrorDomain) && !c.underlyingCarriesTheAnswer) {
      EXPECT_FALSE(carrier.response.has_value());
      EXPECT_EQ(carrier.underlying, nullptr);
      continue;
    }
    ASSERT_TRUE(carrier.response.has_value());
    EXPECT_EQ(carrier.response->statusCode, c.status);
    EXPECT_EQ(carrier.responseData, Data(c.body, c.body + std::string_view(c.body).size()));
  }
}

// Uses a client with the default configuration. The 404 carries no content type and is reported by
// its status; the text/plain answer has a good status and is reported by its type.
TEST_F(HttpClientTest, FailureDescriptionsNameTheProblem) {
  LocalHttpServer server([](httplib::Server& s) {
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
  });
  const HttpClient client;
  EXPECT_EQ(send(client, false, server.url("/missing")).failure->localizedDescription(),
            "Request failed: not found (404)");
  EXPECT_EQ(send(client, false, server.url("/plain")).failure->localizedDescription(),
            "Request failed: unacceptable content-type: text/plain");
}

// Without an answer there is no response at either level. The outer failure speaks in URL error
// terms, and the transfer's own error sits beneath it as the cause.
TEST_F(HttpClientTest, NoAnswerIsATransportFailureCausedByTheTransfersOwn) {
  const HttpClient client;
  const HttpResult refused = send(client, true, LocalHttpServer::refusingUrl("/api/x"));
  ASSERT_FALSE(refused.succeeded());
  EXPECT_FALSE(refused.response.has_value());
  EXPECT_EQ(refused.failure->domain, kUrlErrorDomain);
  EXPECT_EQ(refused.failure->code, kUrlErrorCannotConnectToHost);
  EXPECT_EQ(refused.failure->localizedDescription(), "Could not connect to the server.");
  EXPECT_FALSE(refused.failure->response.has_value());
  ASSERT_NE(refused.failure->underlying, nullptr);
  EXPECT_EQ(refused.failure->underlying->domain, kTransferErrorDomain);
  EXPECT_FALSE(refused.failure->underlying->localizedDescription().empty());

  // A path without a server base, as a request built before any base is known.
  for (const char* url : {"/api/user/login", "", "ftp://127.0.0.1/x"}) {
    const HttpResult bad = send(client, true, url);
    ASSERT_FALSE(bad.succeeded()) << url;
    EXPECT_EQ(bad.failure->code, kUrlErrorBadUrl) << url;
  }
}

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadAfterTheCallHasReturned) {
  LocalHttpServer server([](httplib::Server& s) {
    s.Post("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{}", "application/json");
    });
  });
  const HttpClient client;
  // From the main thread, for an answer and for a request refused before it starts.
  for (const std::string& url : {server.url("/ok"), std::string("/no/server")}) {
    std::atomic<bool> returned{false};
    std::atomic<int> calls{0};
    bool onMainThreadAfterReturn = false;
    // The flag is set only after post() has returned, so a completion run from inside the call
    // would read false here and fail the test.
    client.post(url, {}, [&](const HttpResult&) {
      onMainThreadAfterReturn = returned && MainLoop::main().isMainThread();
      ++calls;
    });
    returned = true;
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; })) << url;
    // Gives a wrongly repeated completion the chance to run before the count is checked.
    MainLoop::main().runUntilIdle();
    EXPECT_TRUE(onMainThreadAfterReturn) << url;
    EXPECT_EQ(calls, 1) << url;
  }
  // From a global-queue thread.
  std::atomic<int> calls{0};
  bool onMainThread = false;
  // Here the call starts on a thread other than the main one, yet the completion must still run on
  // the main thread.
  globalQueue().async([&] {
    client.post(server.url("/ok"), {}, [&](const HttpResult&) {
      onMainThread = MainLoop::main().isMainThread();
      ++calls;
    });
  });
  ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
  EXPECT_TRUE(onMainThread);
}

// Starts all requests before pumping, so that they overlap. The number goes out as form text and
// comes back quoted: n = 3 returns {"n":"3"}, which ties each answer to its own request.
TEST_F(HttpClientTest, ManyRequestsInFlightEachCompleteOnce) {
  LocalHttpServer server([](httplib::Server& s) {
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(R"({"n":")" + req.get_param_value("n") + R"("})", "application/json");
    });
  });
  const HttpClient client;
  constexpr int kRequests = 12;
  // Plain integers are enough because the completions run on the main thread, which is the test
  // thread.
  std::vector<int> calls(kRequests, 0);
  int done = 0;
  for (int n = 0; n < kRequests; ++n) {
    // n is captured by value, since the loop variable has moved on by the time the completion
    // runs.
    client.post(server.url("/echo"), {{"n", n}}, [&, n](const HttpResult& result) {
      EXPECT_EQ(result.answer, Value(Dictionary{{"n", std::to_string(n)}}));
      ++calls[n];
      ++done;
    });
  }
  ASSERT_TRUE(pumpUntil([&] { return done == kRequests; }, 20));
  MainLoop::main().runUntilIdle();
  for (int n = 0; n < kRequests; ++n) EXPECT_EQ(calls[n], 1) << n;
}

TEST_F(HttpClientTest, ServerCertificatesAreCheckedAndADeviceCaFileAddsTrust) {
  const std::string folder = TestDevice::makeTemporaryFolder();
  const TestCertificate certificate(folder);
  LocalHttpServer server(
      [](httplib::Server& s) {
        s.Get("/tls", [](const httplib::Request&, httplib::Response& res) {
          res.set_content(R"({"code":200})", "application/json");
        });
      },
      certificate.certificatePath, certificate.keyPath);
  // One client serves all three requests, so the change of trust must come from the device setting
  // and not from a new client.
  const HttpClient client;

  const HttpResult untrusted = send(client, false, server.url("/tls"));
  ASSERT_FALSE(untrusted.succeeded());
  EXPECT_EQ(untrusted.failure->code, kUrlErrorServerCertificateUntrusted);

  testDevice.device().setSettingForTesting("httpsCAFile", certificate.certificatePath);
  const HttpResult trusted = send(client, false, server.url("/tls"));
  ASSERT_TRUE(trusted.succeeded()) << trusted.failure->underlying->localizedDescription();
  EXPECT_EQ(trusted.answer, Value(Dictionary{{"code", 200}}));

  // The added trust stays with the transfers that asked for it.
  testDevice.device().setSettingForTesting("httpsCAFile", Value());
  // Would fail if a connection or trust store from the previous, trusted request were used again.
  EXPECT_EQ(send(client, false, server.url("/tls")).failure->code,
            kUrlErrorServerCertificateUntrusted);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
