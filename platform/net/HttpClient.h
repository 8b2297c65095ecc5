#pragma once
// The app's HTTP client: a request manager that sends form-encoded requests and reads JSON
// answers, as the platform's session manager with a form request serialiser and a JSON answer
// serialiser does.
//
// Contract:
// - get() sends the parameters as the query string appended to the address; post() as an
//   application/x-www-form-urlencoded body (see FormEncoding.h). The configured request headers
//   go with every request.
// - The completion runs exactly once per request, on the main loop, never inside the call that
//   sent it (also when the request cannot start, e.g. an address without a server).
// - The answer is judged in this order:
//   1. no HTTP answer (refused, no such host, time-out, TLS failure): a failure of
//      kUrlErrorDomain, caused by the transfer's own failure (kTransferErrorDomain);
//   2. a Content-Type outside acceptableContentTypes (a body without Content-Type included;
//      an empty body without one passes): kUrlErrorCannotDecodeContentData, with answer and body;
//   3. a status outside 200 to 299: kUrlErrorBadServerResponse, with answer and body, unless
//      the body is present and not JSON, which gives 4 caused by this failure;
//   4. a body that is not JSON (only an object or an array at the top level counts):
//      kJsonErrorPropertyListRead of kJsonErrorDomain, no answer attached;
//   5. otherwise success, with the parsed body, absent when the body is empty or one blank.
// - Server certificates are always checked against the system's trust store. The device
//   setting "httpsCAFile" (a path) adds the certificates of that file to it (tests over TLS).
// - Every request has the time-out of timeoutSeconds (the platform's default 60 s).
// - An answer body larger than maxAnswerBytes once decompressed, too many redirects and the
//   redirects HttpTransport.h refuses fail as 1.
// Thread-safety: the configuration is fixed at construction; get() and post() may be called
// from any thread. All transfers run on one worker thread shared by every client.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/net/HttpFailure.h"
#include "platform/net/HttpTransport.h"

namespace platform {

struct HttpClientConfiguration {
  std::vector<std::pair<std::string, std::string>> requestHeaders;
  // Compared with the answer's MIME type, exactly.
  std::vector<std::string> acceptableContentTypes{"application/json", "text/json",
                                                  "text/javascript"};
  double timeoutSeconds = 60;
  size_t maxAnswerBytes = kDefaultMaxBodyBytes;
};

struct HttpResult {
  std::optional<HttpResponse> response;  // absent when no HTTP answer arrived
  Value answer;                          // the parsed body; absent for an empty body or a failure
  std::optional<HttpFailure> failure;
  bool succeeded() const { return !failure.has_value(); }
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResult& result)>;

  explicit HttpClient(HttpClientConfiguration configuration = {});
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpClientConfiguration& configuration() const { return configuration_; }

  void get(const std::string& url, const Dictionary& parameters, Completion completion) const;
  void post(const std::string& url, const Dictionary& parameters, Completion completion) const;

 private:
  void send(bool isPost, const std::string& url, const Dictionary& parameters,
            Completion completion) const;

  const HttpClientConfiguration configuration_;
};

}  // namespace platform
