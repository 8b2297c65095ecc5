/*
 * Sends form-encoded GET and POST requests through the shared transport and turns each outcome
 * into one HttpResult. send() builds the transfer; its callback passes an answered outcome to
 * judgeAnswer() and a failed one to transferFailed(), and complete() then posts the result to the
 * main loop. judgeAnswer() checks the content type, then the status, then the JSON, and this order
 * decides which failure the caller sees.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/codec/FormEncoding.h"
#include "platform/codec/Json.h"
#include "platform/device/Device.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/TransferOutcome.h"
#include "platform/task/MainLoop.h"

namespace platform {
namespace {

// The platform's short text for a status, as its failure descriptions quote it.
std::string statusText(long status) {
  // Codes without a text of their own fall through to their class, tested from the highest down:
  // 418 gives "client error", 302 "redirected".
  switch (status) {
    case 400:
      return "bad request";
    case 401:
      return "unauthorized";
    case 403:
      return "forbidden";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 408:
      return "request timed out";
    case 429:
      return "too many requests";
    case 500:
      return "internal server error";
    case 501:
      return "unimplemented";
    case 502:
      return "bad gateway";
    case 503:
      return "service unavailable";
    case 504:
      return "gateway timed out";
    default:
      break;
  }
  if (status >= 500) return "server error";
  if (status >= 400) return "client error";
  if (status >= 300) return "redirected";
  return "informational";
}

HttpResult transferFailed(int transferError, std::string errorText, const std::string& url) {
  // The transfer's own code and text go into the underlying failure, wrapped by the one
  // transferFailure() makes for the code. The result has no response.
  HttpFailure cause;
  cause.domain = kTransferErrorDomain;
  cause.code = transferError;
  cause.userInfo.set(kHttpFailureDescriptionKey, std::move(errorText));
  HttpResult result;
  result.failure = transferFailure(transferError, url);
  result.failure->underlying = std::make_shared<const HttpFailure>(std::move(cause));
  return result;
}

// Steps 2 to 5 of the contract for an answer that arrived.
HttpResult judgeAnswer(const HttpClientConfiguration& configuration, HttpTransferOutcome outcome) {
  HttpResult result;
  result.response = responseOf(outcome);
  const HttpResponse& response = *result.response;
  Data& body = outcome.body;

  const auto& accepted = configuration.acceptableContentTypes;
  // A missing type passes only with an empty body, unless the accepted list itself holds an empty
  // entry. A rejected type ends the judgement here, so a 500 with an unaccepted type is reported
  // as a content-type failure, not as a bad status.
  const bool typeAccepted =
      (response.mimeType.empty() && body.empty()) ||
      std::find(accepted.begin(), accepted.end(), response.mimeType) != accepted.end();
  if (!typeAccepted) {
    result.failure = httpFailure(kResponseErrorDomain, kUrlErrorCannotDecodeContentData,
                                 "Request failed: unacceptable content-type: " + response.mimeType,
                                 response.url);
    result.failure->response = response;
    result.failure->responseData = std::move(body);
    return result;
  }

  std::optional<HttpFailure> statusFailure;
  if (response.statusCode < 200 || response.statusCode > 299) {
    statusFailure = httpFailure(kResponseErrorDomain, kUrlErrorBadServerResponse,
                                "Request failed: " + statusText(response.statusCode) + " (" +
                                    std::to_string(response.statusCode) + ")",
                                response.url);
    statusFailure->response = response;
    // Copied, not moved, because the body is still to be parsed below.
    statusFailure->responseData = body;
  }

  // An empty body or a single space is no JSON error: a 204 without a body gives a result with
  // neither failure nor answer, a 404 without one just the status failure.
  if (body.empty() || (body.size() == 1 && body[0] == ' ')) {
    result.failure = std::move(statusFailure);
    return result;
  }
  Value parsed =
      json::parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  // Only an object or an array is a JSON answer; a bare scalar or null is not.
  if (!parsed.isDictionary() && !parsed.isArray()) {
    result.failure = httpFailure(kJsonErrorDomain, kJsonErrorPropertyListRead,
                                 "The data couldn\xE2\x80\x99t be read because it isn\xE2\x80\x99t "
                                 "in the correct format.",
                                 response.url);
    // With both faults the JSON failure is the outer one: a 500 whose accepted-type body is "oops"
    // reports the format failure and keeps the status failure underneath.
    if (statusFailure) {
      result.failure->underlying = std::make_shared<const HttpFailure>(std::move(*statusFailure));
    }
    return result;
  }
  // A bad status wins over a well-formed body: the parsed value is dropped, and the caller finds
  // the raw bytes in the failure's responseData.
  if (statusFailure) {
    result.failure = std::move(statusFailure);
  } else {
    result.answer = std::move(parsed);
  }
  return result;
}

void complete(const HttpClient::Completion& completion, HttpResult result) {
  // The completion is copied into the task, as it must outlive this call; an empty one is skipped
  // when the task runs.
  MainLoop::main().post([completion, result = std::move(result)] {
    if (completion) completion(result);
  });
}

}  // namespace

HttpClient::HttpClient(HttpClientConfiguration configuration)
    : configuration_(std::move(configuration)) {}

void HttpClient::get(const std::string& url, const Dictionary& parameters,
                     Completion completion) const {
  send(false, url, parameters, std::move(completion));
}

void HttpClient::post(const std::string& url, const Dictionary& parameters,
                      Completion completion) const {
  send(true, url, parameters, std::move(completion));
}

void HttpClient::send(bool isPost, const std::string& url, const Dictionary& parameters,
                      Completion completion) const {
  HttpTransfer transfer;
  const std::string form = formEncode(parameters);
  if (isPost) {
    transfer.isPost = true;
    transfer.url = url;
    transfer.body = form;
  } else {
    // With the form "b=2", "/list" becomes "/list?b=2" and "/list?a=1" becomes "/list?a=1&b=2".
    // Without parameters the URL is left as it is.
    transfer.url =
        form.empty() ? url : url + (url.find('?') == std::string::npos ? "?" : "&") + form;
  }
  for (const auto& [name, value] : configuration_.requestHeaders) {
    transfer.headers.push_back(name + ": " + value);
  }
  transfer.timeoutSeconds = configuration_.timeoutSeconds;
  transfer.maxBodyBytes = configuration_.maxAnswerBytes;
  // Read at each send, so a changed setting applies from the next request on.
  transfer.extraCaFile = Device::current().setting("httpsCAFile").textOr();
  // Copied before the transfer is moved away below. For a GET it includes the query, so failures
  // quote the URL actually requested.
  std::string requestUrl = transfer.url;
  // The callback owns copies of the configuration and URL and does not capture this, so the client
  // may be destroyed while a request is under way.
  HttpTransport::shared().start(
      std::move(transfer), [configuration = configuration_, completion = std::move(completion),
                            url = std::move(requestUrl)](HttpTransferOutcome outcome) {
        complete(completion, outcome.answered ? judgeAnswer(configuration, std::move(outcome))
                                              : transferFailed(outcome.transferError,
                                                               std::move(outcome.errorText), url));
      });
}

}  // namespace platform
