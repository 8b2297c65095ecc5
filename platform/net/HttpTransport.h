#pragma once
// The worker thread that runs every HTTP transfer of the process, through libcurl's multi
// interface. It only moves bytes: the HTTP client builds its transfers on it and judges their
// outcomes; a caller that wants a raw answer (a plain-text service) may use it directly.
//
// Contract: start() queues a transfer and returns at once; `done` runs exactly once, on the
// worker thread, when the transfer has ended (answered or failed). Certificates of https
// servers are always verified; `extraCaFile` adds trust anchors for that one transfer, whose
// connection is then neither taken from nor left to the connection pool.
// Thread-safety: start() may be called from any thread. The worker lives for the process.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

struct HttpTransfer {
  std::string url;
  bool isPost = false;
  std::string body;                  // sent as the POST body
  std::vector<std::string> headers;  // "Name: value"
  double timeoutSeconds = 60;
  std::string extraCaFile;  // "" for none
};

struct HttpTransferOutcome {
  bool answered = false;  // an HTTP answer arrived
  int transferError = 0;  // libcurl's code when not answered
  std::string errorText;  // and its message
  long statusCode = 0;
  std::string contentType;  // the Content-Type header as sent, "" when none
  std::string url;          // the address that answered
  Data body;
};

class HttpTransport {
 public:
  using Done = std::function<void(HttpTransferOutcome outcome)>;

  static HttpTransport& shared();

  void start(HttpTransfer transfer, Done done);

 private:
  struct Worker;

  HttpTransport();

  Worker* const worker_;  // lives for the process
};

}  // namespace platform
