#pragma once
// What the partner profile-check tests share: the partner's API as a real server on 127.0.0.1
// whose answers a case scripts (and may hold back), a trace server that keeps the SDK step
// reports, and a fixture with a device, a configuration naming both, an app window to present
// from and the manual clock.
// Not thread-safe unless stated: use it on the test thread.

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/ViewController.h"
#include "sdk/channels/ZQSDK_Tavrin_Processor.h"
#include "sdk/channels/ZQSDK_Tavrin_WebViewController.h"
#include "tests/channels/ChannelsTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace tavrintest {

// 60 letters and digits, as the partner issues them.
inline constexpr char kToken[] = "T0kenT0kenT0kenT0kenT0kenT0kenT0kenT0kenT0kenT0kenT0kenT0ken";

struct PartnerAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool held = false;  // answered only once releaseHeld() is called

  // {"data": {"is_complete": <isComplete>}}, isComplete given as JSON text.
  static PartnerAnswer complete(const std::string& isComplete);
};

struct PartnerRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string authorization;
  std::string accept;
};

// The partner's profile API. Thread-safe.
class PartnerServer {
 public:
  PartnerServer();
  ~PartnerServer();

  // "http://127.0.0.1:PORT", the configured web origin.
  std::string origin() const { return server_.url(); }
  // Answers the next request that finds no earlier queued answer; without one, the default.
  void queue(PartnerAnswer answer);
  void setDefault(PartnerAnswer answer);
  void releaseHeld();
  // The requests as they arrived (before they were answered).
  std::vector<PartnerRequest> requests() const;
  // Pumps the main loop until `count` requests have arrived (5 s real-time bound).
  bool waitForRequests(size_t count) const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool heldReleased_ = false;  // guarded by mutex_, like the fields below
  std::deque<PartnerAnswer> queued_;
  PartnerAnswer default_ = PartnerAnswer::complete("1");
  std::vector<PartnerRequest> requests_;
  LocalHttpServer server_;  // last: stops (and so waits for handlers) before the rest goes
};

struct FlowAnswer {
  bool success = false;
  platform::Dictionary result;
  bool onMainThread = false;
};

class TavrinTest : public ManualClockTest {
 protected:
  // `origin` overrides the partner's origin in the configuration ("" keeps the server's);
  // without a window there is no controller to present the page from.
  explicit TavrinTest(const std::string& origin = "", bool withWindow = true);
  ~TavrinTest() override;

  static ZQSDK_Tavrin_Processor& processor() { return ZQSDK_Tavrin_Processor::ShareInstance(); }

  // Starts a flow with these parameters and this fixture's recording handler.
  void start(const platform::Value& accountId = "acc-1", const platform::Value& serverId = "s1",
             const platform::Value& serverName = "Server One",
             const platform::Value& characterId = "c9",
             const platform::Value& characterName = "Aria");
  ZQSDK_CompletionHandler recordingHandler();
  // Pumps until `count` answers have come (5 s real-time bound).
  bool waitForAnswers(size_t count);
  // Pumps until the page is presented; its controller, or none.
  std::shared_ptr<ZQSDK_Tavrin_WebViewController> waitForPage();
  // The page's script posts `body` to "nativeProcess" from the page's origin.
  static void postFromPage(const std::shared_ptr<ZQSDK_Tavrin_WebViewController>& page,
                           platform::Value body);
  // Every SDK step report of `step` so far ("step" and "extend" among their parameters).
  std::vector<platform::Dictionary> stepReports(int64_t step) const;
  // Pumps until there are `count` reports of `step` (5 s real-time bound).
  bool waitForStepReports(int64_t step, size_t count) const;
  // Every parameter text of every trace request so far, joined.
  std::string allTraceText() const;

  TestDevice testDevice_;
  PartnerServer partner_;
  LocalHttpServer trace_;
  TestApplication app_;
  std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
  channelstest::Arrivals<FlowAnswer> answers_;
};

}  // namespace tavrintest
