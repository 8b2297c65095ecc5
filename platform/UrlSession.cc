/*
 * Runs HTTP requests as tasks that answer a completion on their session's serial queue. dataTask()
 * only prepares a task; resume() starts the transfer and a deadline timer beside it. Transfer,
 * timer and the early refusal of other schemes all end in State::finish(), which lets the first
 * outcome through. libcurl's error codes are turned into the platform's URL errors on the way.
 */
#include "platform/UrlSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/HttpTransport.h"
#include "platform/UrlString.h"

namespace platform {
namespace {

HttpFailure urlFailure(long code, std::string description, const std::string& url) {
  HttpFailure failure;
  failure.domain = kUrlErrorDomain;
  failure.code = code;
  failure.userInfo.set(kHttpFailureDescriptionKey, std::move(description));
  failure.userInfo.set(kHttpFailureUrlKey, url);
  return failure;
}

// Several libcurl codes can share one URL error: a failed send, a failed receive, an empty answer
// and a truncated body all become a lost connection. Codes not listed become kUrlErrorUnknown, so
// a failure still carries a domain, a code and the URL.
HttpFailure transferFailure(int transferError, const std::string& url) {
  switch (transferError) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return urlFailure(kUrlErrorBadUrl, "unsupported URL", url);
    case CURLE_COULDNT_RESOLVE_HOST:
      return urlFailure(kUrlErrorCannotFindHost,
                        "A server with the specified hostname could not be found.", url);
    case CURLE_COULDNT_CONNECT:
      return urlFailure(kUrlErrorCannotConnectToHost, "Could not connect to the server.", url);
    case CURLE_OPERATION_TIMEDOUT:
      return urlFailure(kUrlErrorTimedOut, "The request timed out.", url);
    case CURLE_PEER_FAILED_VERIFICATION:
      return urlFailure(kUrlErrorServerCertificateUntrusted,
                        "The certificate for this server is invalid.", url);
    case CURLE_SSL_CONNECT_ERROR:
      return urlFailure(
          kUrlErrorSecureConnectionFailed,
          "An SSL error has occurred and a secure connection to the server cannot be made.", url);
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return urlFailure(kUrlErrorNetworkConnectionLost, "The network connection was lost.", url);
    default:
      return urlFailure(kUrlErrorUnknown, "An unknown error occurred.", url);
  }
}

// Drops the parameters after ';', trims blanks and tabs and lowers the case: " Text/HTML ;
// charset=utf-8" gives "text/html". Without a ';' the whole text is taken; an empty or blank one
// gives "".
std::string mimeTypeOf(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  const size_t first = type.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  std::string lower(type.substr(first, type.find_last_not_of(" \t") - first + 1));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

// Shared by the task, its timer and its transfer callback. It also holds the session's queue, so a
// started task can still answer after its session is gone.
struct UrlSessionDataTask::State {
  UrlRequest request;
  double timeoutSeconds;
  std::shared_ptr<SerialQueue> queue;
  std::mutex mutex;
  bool resumed = false;   // guarded by mutex
  Completion completion;  // guarded by mutex; taken by the first outcome

  State(UrlRequest r, double timeout, std::shared_ptr<SerialQueue> q, Completion c)
      : request(std::move(r)),
        timeoutSeconds(timeout),
        queue(std::move(q)),
        completion(std::move(c)) {}

  // Runs on the session's queue: the first outcome of the task wins, later ones are dropped.
  void finish(const std::optional<Data>& data, const std::optional<HttpResponse>& response,
              const std::optional<HttpFailure>& error) {
    // The completion is moved out under the lock but called after it is released, so it may call
    // resume() on its own task without deadlock. The explicit nullptr matters because a moved-from
    // std::function is not guaranteed to be empty.
    Completion taken;
    {
      std::lock_guard lock(mutex);
      taken = std::move(completion);
      completion = nullptr;
    }
    if (taken) taken(data, response, error);
  }
};

void UrlSessionDataTask::resume() {
  const std::shared_ptr<State> state = state_;
  {
    std::lock_guard lock(state->mutex);
    // A task starts once; a further resume() does nothing, even after the task has ended.
    if (state->resumed) return;
    state->resumed = true;
  }
  const std::string& url = state->request.url.text;
  const std::string scheme = urlScheme(state->request.url);
  if (scheme != "http" && scheme != "https") {
    // The refusal goes through the queue like the other outcomes, so the completion meets the same
    // threading in each case.
    state->queue->async([state, failure = transferFailure(CURLE_UNSUPPORTED_PROTOCOL, url)] {
      state->finish(std::nullopt, std::nullopt, failure);
    });
    return;
  }
  // Weak: a task whose transfer has ended (and been answered) is not kept for its deadline.
  state->queue->asyncAfter(state->timeoutSeconds, [weak = std::weak_ptr<State>(state)] {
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
  // The strong reference to the state keeps the request and completion alive until the transfer
  // reports, even if the caller drops the task.
  HttpTransport::shared().start(std::move(transfer), [state](HttpTransferOutcome outcome) {
    state->queue->async([state, outcome = std::move(outcome)] {
      // Success here means that a server answered: a status such as 404 reaches the completion as
      // a response with a body, not as a failure.
      if (!outcome.answered) {
        state->finish(std::nullopt, std::nullopt,
                      transferFailure(outcome.transferError, state->request.url.text));
        return;
      }
      state->finish(outcome.body,
                    HttpResponse{outcome.url, outcome.statusCode, mimeTypeOf(outcome.contentType)},
                    std::nullopt);
    });
  });
}

UrlSession::UrlSession(UrlSessionConfiguration configuration)
    : configuration_(configuration), queue_(std::make_shared<SerialQueue>("platform.urlsession")) {}

std::shared_ptr<UrlSessionDataTask> UrlSession::dataTask(
    UrlRequest request, UrlSessionDataTask::Completion completion) const {
  // One deadline, counted from resume(), covers both limits, so the smaller wins: 60 for the
  // request and 30 for the resource gives 30 seconds.
  const double timeout =
      std::min(configuration_.timeoutIntervalForRequest, configuration_.timeoutIntervalForResource);
  return std::shared_ptr<UrlSessionDataTask>(
      new UrlSessionDataTask(std::make_shared<UrlSessionDataTask::State>(
          std::move(request), timeout, queue_, std::move(completion))));
}

}  // namespace platform
