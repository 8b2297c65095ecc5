#pragma once
// The system URL session: data tasks for GET requests, on libcurl (HttpTransport's worker),
// whose completions run on the session's own background queue.
//
// Contract:
// - dataTask() makes a task; nothing is sent until resume(). A second resume() does nothing.
// - The completion runs exactly once, on delegateQueue() (a serial queue of the session, never
//   the main thread), never inside resume(). It gets the body (present, maybe empty, whenever
//   an HTTP answer arrived, whatever its status), the answer, or a failure of kUrlErrorDomain
//   when no answer arrived: kUrlErrorTimedOut, kUrlErrorCannotConnectToHost,
//   kUrlErrorCannotFindHost, kUrlErrorNetworkConnectionLost, kUrlErrorSecureConnectionFailed,
//   kUrlErrorServerCertificateUntrusted, kUrlErrorBadUrl (no http or https address) or
//   kUrlErrorUnknown, with the platform's description.
// - A task that has not ended after the shorter of the configuration's two time-outs, on
//   Clock::current() as it was at resume(), fails with kUrlErrorTimedOut (so a ManualClock
//   test times it out with advance()). The stand-in does not tell idle time from total time.
// - Redirects are followed; certificates of https servers are always verified.
// Thread-safety: every member may be called from any thread. The session's queue lives as long
// as the session or a task still running on it.

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Value.h"
#include "platform/net/HttpFailure.h"
#include "platform/net/UrlRequest.h"
#include "platform/task/Queues.h"

namespace platform {

struct UrlSessionConfiguration {
  double timeoutIntervalForRequest = 60;
  double timeoutIntervalForResource = 7 * 24 * 60 * 60;

  // The system's defaults, as above.
  static UrlSessionConfiguration defaultSessionConfiguration() { return {}; }
};

class UrlSessionDataTask {
 public:
  using Completion = std::function<void(const std::optional<Data>& data,
                                        const std::optional<HttpResponse>& response,
                                        const std::optional<HttpFailure>& error)>;

  void resume();

 private:
  friend class UrlSession;
  struct State;

  explicit UrlSessionDataTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

class UrlSession {
 public:
  explicit UrlSession(UrlSessionConfiguration configuration =
                          UrlSessionConfiguration::defaultSessionConfiguration());
  UrlSession(const UrlSession&) = delete;
  UrlSession& operator=(const UrlSession&) = delete;

  const UrlSessionConfiguration& configuration() const { return configuration_; }
  SerialQueue& delegateQueue() const { return *queue_; }

  std::shared_ptr<UrlSessionDataTask> dataTask(UrlRequest request,
                                               UrlSessionDataTask::Completion completion) const;

 private:
  const UrlSessionConfiguration configuration_;
  const std::shared_ptr<SerialQueue> queue_;
};

}  // namespace platform
