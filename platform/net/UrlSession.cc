/*
 * Runs a request as a task that ends through its completion on the session's queue. resume()
 * starts both a deadline on that queue and a transfer on the shared transport, and the two race to
 * call State::finish(). The state is shared by the task and the callbacks, so a started transfer
 * can finish after the caller has dropped the task.
 */
#include "platform/net/UrlSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/TransferOutcome.h"
#include "platform/net/UrlString.h"

namespace platform {

struct UrlSessionDataTask::State {
  UrlRequest request;
  double timeoutSeconds;
  std::shared_ptr<SerialQueue> queue;
  Mutex mutex;
  bool resumed GUARDED_BY(mutex) = false;
  Completion completion GUARDED_BY(mutex);  // taken by the first outcome

  State(UrlRequest r, double timeout, std::shared_ptr<SerialQueue> q, Completion c)
      : request(std::move(r)),
        timeoutSeconds(timeout),
        queue(std::move(q)),
        completion(std::move(c)) {}

  // Runs on the session's queue: the first outcome of the task wins, later ones are dropped.
  void finish(const std::optional<Data>& data, const std::optional<HttpResponse>& response,
              const std::optional<HttpFailure>& error) {
    Completion taken;
    {
      MutexLock lock(mutex);
      // Taken under the lock but called after it is released, so a completion that calls resume()
      // on its own task does not deadlock. A moved-from std::function has an unspecified value,
      // hence the explicit reset.
      taken = std::move(completion);
      completion = nullptr;
    }
    if (taken) taken(data, response, error);
  }
};

void UrlSessionDataTask::resume() {
  const std::shared_ptr<State> state = state_;
  {
    MutexLock lock(state->mutex);
    // Later calls do nothing, so a task sends its request at most once.
    if (state->resumed) return;
    state->resumed = true;
  }
  const std::string& url = state->request.url.text;
  const std::string scheme = urlScheme(state->request.url);
  if (scheme != "http" && scheme != "https") {
    // Queued rather than called directly, so the completion does not run inside resume().
    state->queue->async([state, failure = transferFailure(CURLE_UNSUPPORTED_PROTOCOL, url)] {
      state->finish(std::nullopt, std::nullopt, failure);
    });
    return;
  }
  // Weak: a task whose transfer has ended (and been answered) is not kept for its deadline.
  state->queue->asyncAfter(state->timeoutSeconds, [weak = std::weak_ptr<State>(state)] {
    // The lock fails once the transfer's callbacks and the task have let go of the state. If the
    // caller still holds the task, finish() runs but finds no completion left.
    if (const std::shared_ptr<State> running = weak.lock()) {
      running->finish(std::nullopt, std::nullopt,
                      transferFailure(CURLE_OPERATION_TIMEDOUT, running->request.url.text));
    }
  });
  HttpTransfer transfer;
  transfer.url = url;
  for (const auto& [field, value] : state->request.headerFields) {
    transfer.headers.push_back(field + ": " + value);
  }
  // libcurl's own limit only backs the clock's: both fail the task the same way.
  transfer.timeoutSeconds = state->timeoutSeconds;
  // The transport calls back on its worker thread, which serves every transfer, so the outcome is
  // handed to the session's queue at once. The captured state keeps the request and completion
  // alive until then.
  HttpTransport::shared().start(std::move(transfer), [state](HttpTransferOutcome outcome) {
    state->queue->async([state, outcome = std::move(outcome)] {
      if (!outcome.answered) {
        state->finish(std::nullopt, std::nullopt,
                      transferFailure(outcome.transferError, state->request.url.text));
        return;
      }
      // Any HTTP status counts as an answer: a 404 arrives with its body and response, and no
      // error.
      state->finish(outcome.body, responseOf(outcome), std::nullopt);
    });
  });
}

UrlSession::UrlSession(UrlSessionConfiguration configuration)
    : configuration_(configuration), queue_(std::make_shared<SerialQueue>("platform.urlsession")) {}

std::shared_ptr<UrlSessionDataTask> UrlSession::dataTask(
    UrlRequest request, UrlSessionDataTask::Completion completion) const {
  // The smaller limit covers the whole task: with 20 s per request and 60 s per resource, it fails
  // after 20 s.
  const double timeout =
      std::min(configuration_.timeoutIntervalForRequest, configuration_.timeoutIntervalForResource);
  return std::shared_ptr<UrlSessionDataTask>(
      new UrlSessionDataTask(std::make_shared<UrlSessionDataTask::State>(
          std::move(request), timeout, queue_, std::move(completion))));
}

}  // namespace platform
