// The public-address lookup against a real tools server and echo service on 127.0.0.1.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/task/MainLoop.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// Serves "/api/Ip" (the tools server) and "/echo" (the echo service) with scripted answers.
// The shared state is the process's singleton: each case starts it from known values.
class ZQDeviceBizLookupTest : public ManualClockTest {
 protected:
  ZQDeviceBizLookupTest()
      : server_([this](httplib::Server& s) {
          s.Get("/api/Ip", [this](const httplib::Request&, httplib::Response& res) {
            serve(lookupAnswer_, res);
          });
          s.Get("/echo", [this](const httplib::Request&, httplib::Response& res) {
            serve(echoAnswer_, res);
          });
        }) {
    // The reachability monitor asks for a lookup once it starts: let that one end first.
    RequestData::shareManager();
    platform::MainLoop::main().runUntilIdle();
    waitForLookup();
    useConfig(server_.url("/echo"));
    ZQPhpHeartbeat::shareInstance().setO_toolUrl(server_.url());
    state().setLocalIP("192.0.2.1");
    state().setCountry("DE");
    state().setServerTime(1700000000);
  }
  ~ZQDeviceBizLookupTest() override {
    waitForLookup();
    ZQPhpHeartbeat::shareInstance().setO_toolUrl("");
  }

  static ZQSDKInfoModel& state() { return ZQSDKInfoModel::singleton(); }

  static void waitForLookup() {
    EXPECT_TRUE(pumpUntil([] { return !ZQDeviceBiz::isLookingUpForTesting(); }));
  }

  void useConfig(const std::string& echoUrl) {
    Dictionary config{{"ip_app_id", "2002"}, {"ip_secret", "tools-secret"}, {"sign_prefix", "zq"}};
    if (!echoUrl.empty()) config.set("ip_echo_url", echoUrl);
    testDevice_.writeSdkConfiguration(config);
  }

  void answerLookup(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    lookupAnswer_ = std::move(answer);
  }
  void answerEcho(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    echoAnswer_ = std::move(answer);
  }

  // Starts a lookup, checks that the caller got the address as it was, waits for the end.
  void lookUp() {
    const std::string before = state().localIP();
    EXPECT_EQ(ZQDeviceBiz::getDeviceIP(true), before);
    EXPECT_TRUE(ZQDeviceBiz::isLookingUpForTesting());
    waitForLookup();
  }

  std::vector<ReceivedRequest> requests() const { return server_.requests(); }
  size_t requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const ReceivedRequest& request : requests()) count += request.path == path;
    return count;
  }

  TestDevice testDevice_;

 private:
  void serve(const Answer& scripted, httplib::Response& res) {
    Answer answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answer = scripted;
    }
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType);
  }

  std::mutex mutex_;
  Answer lookupAnswer_;  // guarded by mutex_
  Answer echoAnswer_;    // guarded by mutex_
  LocalHttpServer server_;
};

Answer lookupSuccess(const std::string& result, const std::string& timestamp) {
  return {200, R"({"code":200,"msg":"ok","result":)" + result + R"(,"timestamp":)" + timestamp +
                   "}"};
}

TEST_F(ZQDeviceBizLookupTest, ASuccessfulLookupSetsTheClockTheAddressAndTheCountry) {
  answerLookup(lookupSuccess(R"({"ip":"203.0.113.7","city":"JP"})", "1700004321"));
  lookUp();

  EXPECT_EQ(state().localIP(), "203.0.113.7");
  EXPECT_EQ(ZQDeviceBiz::getDeviceIP(false), "203.0.113.7");
  EXPECT_EQ(state().country(), "JP");
  EXPECT_EQ(state().serverTime(), 1700004321);
  EXPECT_EQ(requestsTo("/echo"), 0u);

  const std::vector<ReceivedRequest> received = requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].params.find("app_id")->second, "2002");
  EXPECT_EQ(received[0].params.count("timestamp"), 1u);
  EXPECT_EQ(received[0].params.count("sign"), 1u);
}

TEST_F(ZQDeviceBizLookupTest, OnlyAServerTimePast1600000000MovesTheClock) {
  const struct {
    const char* timestamp;
    int64_t clock;
  } cases[] = {
      {"1600000000", 1700000000},
      {"1600000001", 1600000001},
      {"\"1800000000\"", 1800000000},
      {"0", 1700000000},
      {"null", 1700000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timestamp);
    state().setServerTime(1700000000);
    state().setLocalIP("192.0.2.1");
    answerLookup(lookupSuccess(R"({"ip":"203.0.113.8","city":"KR"})", c.timestamp));
    lookUp();
    EXPECT_EQ(state().serverTime(), c.clock);
    EXPECT_EQ(state().localIP(), "203.0.113.8");
    EXPECT_EQ(state().country(), "KR");
  }
}

TEST_F(ZQDeviceBizLookupTest, AMissingAddressOrCountryKeepsThePreviousValue) {
  for (const char* result : {R"({})", R"({"ip":null,"city":null})", R"("none")", "null"}) {
    SCOPED_TRACE(result);
    answerLookup(lookupSuccess(result, "1700000500"));
    lookUp();
    EXPECT_EQ(state().localIP(), "192.0.2.1");
    EXPECT_EQ(state().country(), "DE");
    EXPECT_EQ(state().serverTime(), 1700000500);
  }
  answerLookup(lookupSuccess(R"({"city":"FR"})", "1700000500"));
  lookUp();
  EXPECT_EQ(state().localIP(), "192.0.2.1");
  EXPECT_EQ(state().country(), "FR");
}

TEST_F(ZQDeviceBizLookupTest, OneLookupRunsAtATime) {
  answerLookup(lookupSuccess(R"({"ip":"203.0.113.9","city":"TW"})", "1700000000"));
  EXPECT_EQ(ZQDeviceBiz::getDeviceIP(true), "192.0.2.1");
  EXPECT_EQ(ZQDeviceBiz::getDeviceIP(true), "192.0.2.1");
  waitForLookup();
  EXPECT_EQ(requestsTo("/api/Ip"), 1u);

  lookUp();
  EXPECT_EQ(requestsTo("/api/Ip"), 2u);
}

TEST_F(ZQDeviceBizLookupTest, AReadOnlyCallStartsNoLookup) {
  EXPECT_EQ(ZQDeviceBiz::getDeviceIP(false), "192.0.2.1");
  EXPECT_FALSE(ZQDeviceBiz::isLookingUpForTesting());
  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(requests().size(), 0u);
}

TEST_F(ZQDeviceBizLookupTest, AFailedLookupTakesTheAddressFromTheEchoService) {
  const Answer failures[] = {
      {200, R"({"code":500,"msg":"busy"})"},
      {503, R"({"code":503,"msg":"down"})"},
      {200, "not json", "text/html"},
  };
  for (const Answer& failure : failures) {
    SCOPED_TRACE(failure.body);
    state().setLocalIP("192.0.2.1");
    answerLookup(failure);
    answerEcho({200, "198.51.100.23\n", "text/plain"});
    lookUp();
    EXPECT_EQ(state().localIP(), "198.51.100.23");
    EXPECT_EQ(state().country(), "DE");
    EXPECT_EQ(state().serverTime(), 1700000000);
  }
  EXPECT_EQ(requestsTo("/echo"), 3u);
}

TEST_F(ZQDeviceBizLookupTest, OnlyAnEchoLongerThanSevenCharactersReplacesTheAddress) {
  const struct {
    Answer echo;
    const char* address;
  } cases[] = {
      {{200, "1.2.3.4", "text/plain"}, "192.0.2.1"},
      {{200, "10.0.0.10", "text/plain"}, "10.0.0.10"},
      {{200, "  \n", "text/plain"}, "192.0.2.1"},
      {{404, "203.0.113.250 not found", "text/plain"}, "192.0.2.1"},
      {{200, "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8", "text/plain"}, "192.0.2.1"},
  };
  answerLookup({200, R"({"code":401})"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.echo.body);
    state().setLocalIP("192.0.2.1");
    answerEcho(c.echo);
    lookUp();
    EXPECT_EQ(state().localIP(), c.address);
  }
}

TEST_F(ZQDeviceBizLookupTest, OnlyAnEchoedIpAddressReplacesTheAddress) {
  const struct {
    std::string body;
    const char* address;
  } cases[] = {
      {"2001:db8:85a3::8a2e:370:7334\r\n", "2001:db8:85a3::8a2e:370:7334"},
      {"203.0.113.250", "203.0.113.250"},
      {"<html><body>Sign in to the hotel Wi-Fi</body></html>", "192.0.2.1"},
      {"your address is 203.0.113.250", "192.0.2.1"},
      {"203.0.113.250.1", "192.0.2.1"},
      {"999.0.113.250", "192.0.2.1"},
      {std::string(1500000, '7'), "192.0.2.1"},
  };
  answerLookup({200, R"({"code":401})"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 60));
    state().setLocalIP("192.0.2.1");
    answerEcho({200, c.body, "text/plain"});
    lookUp();
    EXPECT_EQ(state().localIP(), c.address);
  }
}

TEST_F(ZQDeviceBizLookupTest, AnUnreachableEchoServiceKeepsTheAddress) {
  useConfig(LocalHttpServer::refusingUrl("/echo"));  // before anything reads the configuration
  answerLookup({200, R"({"code":500})"});
  lookUp();
  EXPECT_EQ(state().localIP(), "192.0.2.1");
}

TEST_F(ZQDeviceBizLookupTest, WithoutAnEchoServiceTheAddressStays) {
  useConfig("");  // before anything reads the configuration
  answerLookup({200, R"({"code":500})"});
  lookUp();
  EXPECT_EQ(state().localIP(), "192.0.2.1");
  EXPECT_EQ(requestsTo("/echo"), 0u);
}

TEST_F(ZQDeviceBizLookupTest, AnUnreachableToolsServerFallsBackToo) {
  ZQPhpHeartbeat::shareInstance().setO_toolUrl(LocalHttpServer::refusingUrl());
  answerEcho({200, "198.51.100.77", "text/plain"});
  lookUp();
  EXPECT_EQ(state().localIP(), "198.51.100.77");
}

TEST_F(ZQDeviceBizLookupTest, AnAnswerWithoutABodyEndsTheLookupSoTheNextCanRun) {
  answerLookup({200, "", "application/json"});
  answerEcho({200, "198.51.100.5", "text/plain"});
  lookUp();
  EXPECT_EQ(state().localIP(), "198.51.100.5");

  answerLookup(lookupSuccess(R"({"ip":"203.0.113.10","city":"SG"})", "1700000000"));
  lookUp();
  EXPECT_EQ(requestsTo("/api/Ip"), 2u);
  EXPECT_EQ(state().localIP(), "203.0.113.10");
}

}  // namespace
