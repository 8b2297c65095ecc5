#include "sdk/net/ZQPhpHeartbeat.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/RequestData.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace {

// A publisher server on 127.0.0.1 (the login server of a server set, or a trace server): answers
// heartbeats as the case scripts it, and records every other POST and answers it with HTTP 200
// and no body.
class ScriptedServer {
 public:
  enum class Heartbeat {
    kSuccess,    // {"code": 200}
    kOtherCode,  // {"code": 10001}
    kHttpError,  // HTTP 500 with a JSON body
    kNoBody,     // HTTP 200, empty body
    kHeld,       // {"code": 200} once release() is called
  };

  explicit ScriptedServer(Heartbeat heartbeat) : heartbeat_(heartbeat) {
    server_.Post("/api/common/heartbeat", [this](const httplib::Request& request,
                                                 httplib::Response& response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lastHeartbeatKeys_.clear();
        for (const auto& [key, value] : request.params) lastHeartbeatKeys_.insert(key);
      }
      heartbeats_.fetch_add(1);
      answerHeartbeat(response);
    });
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        platform::Dictionary post{{"path", request.path}};
        for (const auto& [key, value] : request.params) post.set(key, value);
        otherPosts_.push_back(std::move(post));
      }
      response.status = 200;
      response.set_content("", "application/json");
    });
    // One request per connection, so that stopping does not wait out kept-alive connections.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  ~ScriptedServer() {
    release();
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int heartbeats() const { return heartbeats_.load(); }
  std::set<std::string> lastHeartbeatKeys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastHeartbeatKeys_;
  }

  // The POSTs to other paths so far: {"path", and the parameters}.
  std::vector<platform::Dictionary> otherPosts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return otherPosts_;
  }

  // Lets held heartbeats answer.
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    releasedChanged_.notify_all();
  }

 private:
  void answerHeartbeat(httplib::Response& response) {
    switch (heartbeat_) {
      case Heartbeat::kHeld: {
        std::unique_lock<std::mutex> lock(mutex_);
        releasedChanged_.wait(lock, [this] { return released_; });
        response.set_content(R"({"code":200,"msg":"ok"})", "application/json");
        return;
      }
      case Heartbeat::kSuccess:
        response.set_content(R"({"code":200,"msg":"ok"})", "application/json");
        return;
      case Heartbeat::kOtherCode:
        response.set_content(R"({"code":10001,"msg":"busy"})", "application/json");
        return;
      case Heartbeat::kHttpError:
        response.status = 500;
        response.set_content(R"({"code":200,"msg":"down"})", "application/json");
        return;
      case Heartbeat::kNoBody:
        response.set_content("", "application/json");
        return;
    }
  }

  const Heartbeat heartbeat_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> heartbeats_{0};
  mutable std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;                         // guarded by mutex_
  std::set<std::string> lastHeartbeatKeys_;       // guarded by mutex_
  std::vector<platform::Dictionary> otherPosts_;  // guarded by mutex_
};

struct StepReport {
  int64_t step;
  std::string extend;
};

// A server set whose other bases are named after `name`, so that tests can tell sets apart.
platform::Dictionary serverSet(const std::string& loginBase, const std::string& name) {
  return {{"loginUrl", loginBase},
          {"payUrl", "https://pay." + name + ".test"},
          {"toolUrl", "https://tool." + name + ".test"},
          {"traceUrl", "https://trace." + name + ".test"}};
}

struct Bases {
  std::string login, pay, tool, trace;
  bool operator==(const Bases&) const = default;
};

Bases basesOf(const ZQPhpHeartbeat& heartbeat) {
  return {heartbeat.o_loginUrl(), heartbeat.o_payUrl(), heartbeat.o_toolUrl(),
          heartbeat.o_traceUrl()};
}

Bases basesOf(const platform::Dictionary& set) {
  return {set["loginUrl"].textOr(), set["payUrl"].textOr(), set["toolUrl"].textOr(),
          set["traceUrl"].textOr()};
}

Bases builtInBases() {
  std::shared_ptr<ZQPhpHeartbeat> fixed = ZQPhpHeartbeat::create();
  fixed->setFixedDefaultSDKUrl();
  return basesOf(*fixed);
}

std::ostream& operator<<(std::ostream& out, const Bases& bases) {
  return out << "{" << bases.login << ", " << bases.pay << ", " << bases.tool << ", "
             << bases.trace << "}";
}

class ZQPhpHeartbeatTest : public ManualClockTest {
 protected:
  ~ZQPhpHeartbeatTest() override {
    for (const auto& selection : selections_) finish(selection, 1);
    // Taking the lock orders the reports' destruction after their last writer.
    clearReports();
    ZQPhpHeartbeat::setNet_EnvirementType(0);
    ZQSDKInfoModel::singleton().setCanlog(false);
  }

  ScriptedServer& addServer(ScriptedServer::Heartbeat heartbeat) {
    servers_.push_back(std::make_unique<ScriptedServer>(heartbeat));
    return *servers_.back();
  }

  // A fresh device and app bundle whose configuration is the signing credentials plus `entries`
  // (the configuration is read once per bundle).
  void writeConfig(platform::Dictionary entries) {
    platform::Dictionary config{{"app_id", "20001"},
                                {"app_secret", "heartbeat-test-secret"},
                                {"sign_prefix", "sv"}};
    for (auto& [key, value] : entries) config.set(key, value);
    device_.reset();
    device_.emplace();
    device_->writeSdkConfiguration(config);
  }

  void writeTable(platform::Dictionary table) { writeConfig({{"HttpUrl", table}}); }

  // A new selection whose step reports the test sees; finished when the test ends.
  std::shared_ptr<ZQPhpHeartbeat> newSelection() {
    std::shared_ptr<ZQPhpHeartbeat> selection = ZQPhpHeartbeat::create();
    selection->setStepReporter([this](int64_t step, const std::string& extend) {
      std::lock_guard<std::mutex> lock(reportsMutex_);
      reports_.push_back({step, extend});
    });
    selections_.push_back(selection);
    return selection;
  }

  std::vector<StepReport> reports() const {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    return reports_;
  }

  bool waitForReports(size_t count) {
    return pumpUntil([&] { return reports().size() >= count; });
  }

  bool waitForAnswers(const ZQPhpHeartbeat& selection, int64_t count) {
    return pumpUntil([&] { return selection.answerCountForTesting() >= count; });
  }

  // Ends every run of `selection`: held heartbeats answer, every 15 s window closes, and the
  // work in flight (heartbeats, timer, chooser) lets go of it, leaving `owners` references
  // (the fixture's list, and the test's own while it holds one).
  void finish(const std::shared_ptr<ZQPhpHeartbeat>& selection, long owners = 2) {
    for (const auto& server : servers_) server->release();
    clock_.advance(15);
    EXPECT_TRUE(pumpUntil([&] { return selection.use_count() == owners; }))
        << "still held by " << selection.use_count() - owners << " pieces of work";
  }

  void clearReports() {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    reports_.clear();
  }

  // A POST through the SDK's HTTP client to `address`, which answers without a body; returns
  // once its completion has run (the no-body notification is posted right after, in the same
  // main-loop task).
  void postWithoutBody(const std::string& address) {
    auto answerCode = std::make_shared<std::optional<int32_t>>();  // outlives a failed wait
    RequestData::postURL(address, platform::Dictionary{},
                         [answerCode](int32_t code, bool, const platform::Value&) {
                           *answerCode = code;
                         });
    ASSERT_TRUE(pumpUntil([&] { return answerCode->has_value(); })) << address;
    ASSERT_EQ(**answerCode, -1) << address;
  }

  std::optional<TestDevice> device_;
  std::vector<std::unique_ptr<ScriptedServer>> servers_;
  std::vector<std::shared_ptr<ZQPhpHeartbeat>> selections_;
  mutable std::mutex reportsMutex_;
  std::vector<StepReport> reports_;  // guarded by reportsMutex_
};

TEST_F(ZQPhpHeartbeatTest, OneSetAnsweringWithSuccessIsAppliedAndReported) {
  ScriptedServer& server = addServer(ScriptedServer::Heartbeat::kSuccess);
  const platform::Dictionary set = serverSet(server.base(), "one");
  writeTable({{"one", set}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

  selection->initData();

  EXPECT_TRUE(selection->o_isInit());
  EXPECT_TRUE(selection->o_isHeartbeat());
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(reports()[0].step, 10302);
  EXPECT_EQ(reports()[0].extend, "【心跳监测成功】链接：https://pay.one.test");
  EXPECT_EQ(basesOf(*selection), basesOf(set));
  EXPECT_EQ(server.heartbeats(), 1);
  // The heartbeat has no parameters of its own: only the common ones and the signature.
  const std::set<std::string> common{"app_id", "ip", "report_ip", "timestamp", "token", "sign"};
  const std::set<std::string> sent = server.lastHeartbeatKeys();
  for (const std::string& key : sent) EXPECT_TRUE(common.count(key)) << key;
  EXPECT_TRUE(sent.count("sign"));
  EXPECT_TRUE(sent.count("timestamp"));
  // The run holds the selection for its whole window, however early it finished.
  EXPECT_TRUE(selection->o_isHeartbeat());
  clock_.advance(15);
  EXPECT_FALSE(selection->o_isHeartbeat());
}

TEST_F(ZQPhpHeartbeatTest, TheFirstSetToAnswerWithSuccessWinsWhateverTheTableOrder) {
  for (const bool firstHeld : {true, false}) {
    SCOPED_TRACE(firstHeld ? "first set held" : "second set held");
    ScriptedServer& first = addServer(firstHeld ? ScriptedServer::Heartbeat::kHeld
                                             : ScriptedServer::Heartbeat::kSuccess);
    ScriptedServer& second = addServer(firstHeld ? ScriptedServer::Heartbeat::kSuccess
                                              : ScriptedServer::Heartbeat::kHeld);
    const platform::Dictionary firstSet = serverSet(first.base(), "first");
    const platform::Dictionary secondSet = serverSet(second.base(), "second");
    writeTable({{"first", firstSet}, {"second", secondSet}});
    clearReports();
    std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

    selection->initData();
    EXPECT_EQ(basesOf(*selection), basesOf(firstSet));  // the default: the table's first set
    ASSERT_TRUE(waitForAnswers(*selection, 1));
    EXPECT_TRUE(reports().empty());  // the chooser waits for the held set
    (firstHeld ? first : second).release();
    ASSERT_TRUE(waitForReports(1));

    EXPECT_EQ(selection->answerCountForTesting(), 2);
    EXPECT_EQ(reports()[0].step, 10302);
    EXPECT_EQ(basesOf(*selection), basesOf(firstHeld ? secondSet : firstSet));
    finish(selection);
  }
}

TEST_F(ZQPhpHeartbeatTest, ASetThatNeverAnswersLeavesTheChoiceToTheFifteenSecondTimer) {
  ScriptedServer& silent = addServer(ScriptedServer::Heartbeat::kHeld);
  ScriptedServer& answering = addServer(ScriptedServer::Heartbeat::kSuccess);
  const platform::Dictionary answeringSet = serverSet(answering.base(), "answering");
  writeTable({{"silent", serverSet(silent.base(), "silent")}, {"answering", answeringSet}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

  selection->initData();
  ASSERT_TRUE(waitForAnswers(*selection, 1));
  clock_.advance(14.9);
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(selection->o_isHeartbeat());

  clock_.advance(0.1);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(reports()[0].step, 10302);
  EXPECT_EQ(basesOf(*selection), basesOf(answeringSet));
  EXPECT_FALSE(selection->o_isHeartbeat());
}

TEST_F(ZQPhpHeartbeatTest, EverySetFailingReports10301AsSoonAsTheLastAnswers) {
  ScriptedServer& otherCode = addServer(ScriptedServer::Heartbeat::kOtherCode);
  ScriptedServer& httpError = addServer(ScriptedServer::Heartbeat::kHttpError);
  ScriptedServer& noBody = addServer(ScriptedServer::Heartbeat::kNoBody);
  const std::string noServer = [] {
    ScriptedServer gone(ScriptedServer::Heartbeat::kSuccess);
    return gone.base();
  }();
  platform::Dictionary withoutLoginBase = serverSet("", "nologin");
  withoutLoginBase.erase("loginUrl");
  writeTable({{"otherCode", serverSet(otherCode.base(), "otherCode")},
              {"httpError", serverSet(httpError.base(), "httpError")},
              {"noBody", serverSet(noBody.base(), "noBody")},
              {"noServer", serverSet(noServer, "noServer")},
              {"noLoginBase", withoutLoginBase}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

  selection->initData();
  const Bases defaults = basesOf(*selection);
  ASSERT_TRUE(waitForReports(1));

  EXPECT_EQ(selection->answerCountForTesting(), 5);
  EXPECT_EQ(reports()[0].step, 10301);
  EXPECT_EQ(reports()[0].extend, "【心跳监测失败】");
  EXPECT_EQ(basesOf(*selection), defaults);
  // The heartbeat's own answer without a body starts nothing.
  EXPECT_EQ(selection->runCountForTesting(), 1);
  EXPECT_TRUE(selection->o_isHeartbeat());
  clock_.advance(15);
  EXPECT_FALSE(selection->o_isHeartbeat());
  EXPECT_EQ(selection->runCountForTesting(), 1);
}

TEST_F(ZQPhpHeartbeatTest, AnAnswerWithoutBodyStartsARunOnlyAfterTheWindow) {
  ScriptedServer& server = addServer(ScriptedServer::Heartbeat::kSuccess);
  writeTable({{"one", serverSet(server.base(), "one")}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();
  selection->initData();
  ASSERT_TRUE(waitForReports(1));

  clock_.advance(5);
  postWithoutBody(server.base() + "/api/user/login");
  EXPECT_EQ(selection->runCountForTesting(), 1);
  clock_.advance(9.9);
  postWithoutBody(server.base() + "/api/user/login");
  EXPECT_EQ(selection->runCountForTesting(), 1);

  clock_.advance(1.1);  // 16 s after the first run began
  postWithoutBody(server.base() + "/api/user/login");
  EXPECT_EQ(selection->runCountForTesting(), 2);
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(reports()[1].step, 10302);
  EXPECT_EQ(server.heartbeats(), 2);
}

TEST_F(ZQPhpHeartbeatTest, OnlyAnswersFromOutsideHeartbeatAndTraceAddressesStartARun) {
  ScriptedServer& server = addServer(ScriptedServer::Heartbeat::kSuccess);
  writeTable({{"one", serverSet(server.base(), "one")}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();
  selection->initData();
  ASSERT_TRUE(waitForReports(1));
  clock_.advance(16);

  const struct {
    std::string path;
    int64_t runsAfter;
  } cases[] = {
      {"/api/game_trace/sdk_step_report", 1},
      {"/api/game_trace/step_report", 1},
      {"/heartbeat/api/common/check", 1},
      {"/api/recharge/create", 2},
  };
  for (const auto& testCase : cases) {
    postWithoutBody(server.base() + testCase.path);
    EXPECT_EQ(selection->runCountForTesting(), testCase.runsAfter) << testCase.path;
  }
}

TEST_F(ZQPhpHeartbeatTest, ANotificationWithoutUserInfoStartsARunAndIsLogged) {
  ScriptedServer& server = addServer(ScriptedServer::Heartbeat::kSuccess);
  writeTable({{"one", serverSet(server.base(), "one")}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();
  selection->initData();
  ASSERT_TRUE(waitForReports(1));
  clock_.advance(16);

  ZQSDKInfoModel::singleton().setCanlog(true);
  testing::internal::CaptureStdout();
  platform::NotificationCenter::defaultCenter().post("ZQNotification_Response_Data_Error");
  const std::string log = testing::internal::GetCapturedStdout();

  EXPECT_NE(log.find("未获取参数，特殊情况"), std::string::npos) << log;
  EXPECT_EQ(selection->runCountForTesting(), 2);
  ASSERT_TRUE(waitForReports(2));
}

TEST_F(ZQPhpHeartbeatTest, DefaultBasesComeFromTheFirstSetOrTheBuiltInOnes) {
  ScriptedServer& failing = addServer(ScriptedServer::Heartbeat::kOtherCode);
  const platform::Dictionary complete = serverSet(failing.base(), "complete");
  platform::Dictionary blankTool = complete;
  blankTool.set("toolUrl", " \t ");
  platform::Dictionary noPay = complete;
  noPay.erase("payUrl");
  platform::Dictionary noTrace = complete;
  noTrace.erase("traceUrl");
  Bases noTraceBases = basesOf(complete);
  noTraceBases.trace = "";

  const struct {
    const char* name;
    platform::Value table;
    Bases expected;
  } cases[] = {
      {"complete", platform::Dictionary{{"a", complete}}, basesOf(complete)},
      {"blank tools base", platform::Dictionary{{"a", blankTool}}, builtInBases()},
      {"no pay base", platform::Dictionary{{"a", noPay}}, builtInBases()},
      {"no trace base", platform::Dictionary{{"a", noTrace}}, noTraceBases},
      {"set not a dictionary", platform::Dictionary{{"a", "https://x.test"}}, builtInBases()},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    writeConfig({{"HttpUrl", testCase.table}});
    clearReports();
    std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

    selection->initData();
    EXPECT_EQ(basesOf(*selection), testCase.expected);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports()[0].step, 10301);
    EXPECT_EQ(basesOf(*selection), testCase.expected);  // a run without winner keeps them
    finish(selection);
  }
  for (const std::string& base : {builtInBases().login, builtInBases().pay,
                                  builtInBases().tool, builtInBases().trace}) {
    EXPECT_EQ(base.rfind("https://", 0), 0u) << base;
  }
}

TEST_F(ZQPhpHeartbeatTest, AWinnerLackingABaseLeavesItEmpty) {
  ScriptedServer& failing = addServer(ScriptedServer::Heartbeat::kOtherCode);
  ScriptedServer& answering = addServer(ScriptedServer::Heartbeat::kSuccess);
  platform::Dictionary winner = serverSet(answering.base(), "winner");
  winner.erase("traceUrl");
  writeTable({{"default", serverSet(failing.base(), "default")}, {"winner", winner}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

  selection->initData();
  EXPECT_EQ(selection->o_traceUrl(), "https://trace.default.test");
  ASSERT_TRUE(waitForReports(1));

  EXPECT_EQ(basesOf(*selection), basesOf(winner));
  EXPECT_EQ(selection->o_traceUrl(), "");
}

TEST_F(ZQPhpHeartbeatTest, WithoutATableTheBuiltInBasesStayAndNoHeartbeatIsEverSent) {
  ScriptedServer& server = addServer(ScriptedServer::Heartbeat::kSuccess);
  for (const platform::Value& table : {platform::Value(), platform::Value("not a table")}) {
    SCOPED_TRACE(table.describe());
    writeConfig(table.isAbsent() ? platform::Dictionary{} : platform::Dictionary{{"HttpUrl", table}});
    std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

    selection->initData();
    EXPECT_TRUE(selection->o_httpUrlDic().isAbsent());
    EXPECT_EQ(basesOf(*selection), builtInBases());
    EXPECT_TRUE(selection->o_isHeartbeat());
    clock_.advance(16);
    postWithoutBody(server.base() + "/api/user/login");
    EXPECT_EQ(selection->runCountForTesting(), 0);
    EXPECT_TRUE(selection->o_isHeartbeat());
    finish(selection);
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(ZQPhpHeartbeatTest, AnEmptyTableReports10301AtOnce) {
  writeTable({});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

  selection->initData();

  EXPECT_EQ(basesOf(*selection), builtInBases());
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(reports()[0].step, 10301);
}

TEST_F(ZQPhpHeartbeatTest, TheEnvironmentChoosesTheTableWhenItIsLoaded) {
  ScriptedServer& failing = addServer(ScriptedServer::Heartbeat::kOtherCode);
  const platform::Dictionary production = serverSet(failing.base(), "production");
  const platform::Dictionary outside = serverSet(failing.base(), "outside");
  const platform::Dictionary company = serverSet(failing.base(), "company");
  writeConfig({{"HttpUrl", platform::Dictionary{{"p", production}}},
               {"HttpUrl_OutsideTest", platform::Dictionary{{"o", outside}}},
               {"HttpUrl_CompanyTest", platform::Dictionary{{"c", company}}}});
  const std::string outsideWarning =
      "【ZQPhpHeartbeat - ZQError】当前SDK链接服务端环境为外网测试服。请注意 请注意";
  const std::string companyWarning =
      "【ZQPhpHeartbeat - ZQError】当前SDK链接服务端环境为公司内网测试服。请注意 请注意";
  const auto count = [](const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++found;
    }
    return found;
  };
  ZQSDKInfoModel::singleton().setCanlog(true);

  const struct {
    int64_t environment;
    Bases expected;
    size_t outsideWarnings, companyWarnings;
  } cases[] = {
      {0, basesOf(production), 0, 0}, {1, basesOf(outside), 1, 0},
      {2, basesOf(company), 0, 1},    {7, basesOf(production), 0, 0},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.environment);
    ZQPhpHeartbeat::setNet_EnvirementType(testCase.environment);
    std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();

    testing::internal::CaptureStdout();
    selection->initData();
    // Set too late: the table is loaded once.
    ZQPhpHeartbeat::setNet_EnvirementType(testCase.environment == 2 ? 1 : 2);
    selection->initData();
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(basesOf(*selection), testCase.expected);
    EXPECT_EQ(count(log, outsideWarning), testCase.outsideWarnings);
    EXPECT_EQ(count(log, companyWarning), testCase.companyWarnings);
    finish(selection);
  }
}

TEST_F(ZQPhpHeartbeatTest, StepsGoToTheTraceServerAsSDKStepReports) {
  ScriptedServer& trace = addServer(ScriptedServer::Heartbeat::kSuccess);
  writeTable({});
  ZQPhpHeartbeat& process = ZQPhpHeartbeat::shareInstance();
  const std::string processTraceBase = process.o_traceUrl();
  process.setO_traceUrl(trace.base());
  std::shared_ptr<ZQPhpHeartbeat> selection = ZQPhpHeartbeat::create();
  selections_.push_back(selection);

  selection->initData();
  const bool reported = pumpUntil([&] { return !trace.otherPosts().empty(); });
  process.setO_traceUrl(processTraceBase);

  ASSERT_TRUE(reported);
  const platform::Dictionary post = trace.otherPosts()[0];
  EXPECT_EQ(post["path"], platform::Value("/api/game_trace/sdk_step_report"));
  EXPECT_EQ(post["step"], platform::Value("10301"));
  EXPECT_EQ(post["extend"], platform::Value("【心跳监测失败】"));
}

TEST_F(ZQPhpHeartbeatTest, ReadersOnOtherThreadsAlwaysSeeWholeBases) {
  ScriptedServer& failing = addServer(ScriptedServer::Heartbeat::kOtherCode);
  ScriptedServer& answering = addServer(ScriptedServer::Heartbeat::kSuccess);
  const platform::Dictionary defaultSet = serverSet(failing.base(), "default");
  const platform::Dictionary winner = serverSet(answering.base(), "winner-with-a-longer-name");
  writeTable({{"default", defaultSet}, {"winner", winner}});
  std::shared_ptr<ZQPhpHeartbeat> selection = newSelection();
  selection->initData();

  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      const std::string payA = basesOf(defaultSet).pay, payB = basesOf(winner).pay;
      while (!stop.load()) {
        const std::string pay = selection->o_payUrl();
        if (pay != payA && pay != payB) torn.fetch_add(1);
        selection->o_isHeartbeat();
      }
    });
  }
  EXPECT_TRUE(waitForReports(1));
  stop.store(true);
  for (std::thread& reader : readers) reader.join();

  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(basesOf(*selection), basesOf(winner));
}

}  // namespace
