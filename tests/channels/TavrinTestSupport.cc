#include "tests/channels/TavrinTestSupport.h"

#include <chrono>
#include <utility>

#include "platform/task/MainLoop.h"
#include "platform/ui/NavigationController.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/support/Pump.h"

namespace tavrintest {

PartnerAnswer PartnerAnswer::complete(const std::string& isComplete) {
  return PartnerAnswer{200, "{\"data\":{\"is_complete\":" + isComplete + "}}"};
}

PartnerServer::PartnerServer()
    : server_([this](httplib::Server& s) {
        s.Get(R"(/api/v1/user/profile/.+/check)",
              [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
      }) {}

PartnerServer::~PartnerServer() { releaseHeld(); }

void PartnerServer::answer(const httplib::Request& request, httplib::Response& response) {
  PartnerAnswer answer;
  {
    std::unique_lock lock(mutex_);
    requests_.push_back({request.method, request.target, request.get_header_value("Authorization"),
                         request.get_header_value("Accept")});
    if (!queued_.empty()) {
      answer = std::move(queued_.front());
      queued_.pop_front();
    } else {
      answer = default_;
    }
    if (answer.held) {
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return heldReleased_; });
    }
  }
  response.status = answer.status;
  if (!answer.body.empty()) response.set_content(answer.body, answer.contentType);
}

void PartnerServer::queue(PartnerAnswer answer) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(answer));
}

void PartnerServer::setDefault(PartnerAnswer answer) {
  std::lock_guard lock(mutex_);
  default_ = std::move(answer);
}

void PartnerServer::releaseHeld() {
  std::lock_guard lock(mutex_);
  heldReleased_ = true;
  released_.notify_all();
}

std::vector<PartnerRequest> PartnerServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool PartnerServer::waitForRequests(size_t count) const {
  return pumpUntil([&] { return requests().size() >= count; });
}

TavrinTest::TavrinTest(const std::string& origin, bool withWindow)
    : trace_([](httplib::Server& s) {
        s.Post(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
          res.set_content("{\"code\":1,\"msg\":\"ok\"}", "application/json");
        });
      }) {
  testDevice_.writeSdkConfiguration(
      platform::Dictionary{{"tavrin_web_origin", origin.empty() ? partner_.origin() : origin},
                           {"tavrin_access_token", kToken}});
  ZQPhpHeartbeat::shareInstance().setO_traceUrl(trace_.url());
  if (withWindow) app_.showWindow(root_);
}

TavrinTest::~TavrinTest() {
  // No flow of this case may reach the next one.
  partner_.releaseHeld();
  if (!pumpUntil([] { return !processor().o_isHandling(); })) {
    ADD_FAILURE() << "a partner flow was still running at the end of the case";
    processor().finishWithSuccess(false, {});
  }
  // An answer reaches the case before its step report is sent from the session's queue.
  processor().o_session().delegateQueue().sync([] {});
}

void TavrinTest::start(const platform::Value& accountId, const platform::Value& serverId,
                       const platform::Value& serverName, const platform::Value& characterId,
                       const platform::Value& characterName) {
  processor().startRealNameFlowWithAccountId(accountId, serverId, serverName, characterId,
                                             characterName, recordingHandler());
}

ZQSDK_CompletionHandler TavrinTest::recordingHandler() {
  return [this](bool success, const platform::Dictionary& result) {
    answers_.add({success, result, platform::MainLoop::main().isMainThread()});
  };
}

bool TavrinTest::waitForAnswers(size_t count) {
  return pumpUntil([&] { return answers_.size() >= count; });
}

std::shared_ptr<ZQSDK_Tavrin_WebViewController> TavrinTest::waitForPage() {
  std::shared_ptr<ZQSDK_Tavrin_WebViewController> page;
  pumpUntil([&] {
    const std::shared_ptr<platform::NavigationController> navigation = processor().o_navVC();
    if (!navigation || navigation->presentingViewController() == nullptr) return false;
    page =
        std::dynamic_pointer_cast<ZQSDK_Tavrin_WebViewController>(navigation->topViewController());
    return page != nullptr;
  });
  return page;
}

void TavrinTest::postFromPage(const std::shared_ptr<ZQSDK_Tavrin_WebViewController>& page,
                              platform::Value body) {
  ASSERT_TRUE(page->o_webView()->postScriptMessage(ZQSDK_Tavrin_WebViewController::kHandlerName,
                                                   std::move(body)));
}

std::vector<platform::Dictionary> TavrinTest::stepReports(int64_t step) const {
  std::vector<platform::Dictionary> reports;
  for (const ReceivedRequest& request : trace_.requests()) {
    platform::Dictionary params;
    for (const auto& [key, value] : request.params) params.set(key, value);
    if (params["step"].integerValue() == step) reports.push_back(std::move(params));
  }
  return reports;
}

bool TavrinTest::waitForStepReports(int64_t step, size_t count) const {
  return pumpUntil([&] { return stepReports(step).size() >= count; });
}

std::string TavrinTest::allTraceText() const {
  std::string all;
  for (const ReceivedRequest& request : trace_.requests()) all += request.query + request.body;
  return all;
}

}  // namespace tavrintest
