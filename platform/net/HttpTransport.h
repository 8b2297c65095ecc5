#pragma once
// The worker thread that runs every HTTP transfer of the process, through libcurl's multi
// interface. It only moves bytes: the HTTP client builds its transfers on it and judges their
// outcomes; a caller that wants a raw answer (a plain-text service) may use it directly.
//
// Contract: start() queues a transfer and returns at once; `done` runs exactly once, on the
// worker thread, when the transfer has ended (answered or failed). Certificates of https
// servers are always verified; `extraCaFile` adds trust anchors for that one transfer, whose
// connection is then neither taken from nor left to the connection pool. A URL that is no http
// or https address is refused without a transfer: not answered, CURLE_URL_MALFORMAT, "not an
// http or https address".
// - Answers may come compressed with gzip or deflate only. An answer whose body, decompressed,
//   would pass `maxBodyBytes` fails as a transfer (CURLE_FILESIZE_EXCEEDED), and no more of it
//   is kept.
// - Redirects are followed up to kMaxRedirects times, never from https to http; 301, 302 and
//   303 turn a POST into a GET without body, and a 307 or 308 to another origin (scheme, host,
//   port) fails rather than send the body there. Each such refusal fails as a transfer
//   (CURLE_TOO_MANY_REDIRECTS, CURLE_UNSUPPORTED_PROTOCOL).
// Thread-safety: start() may be called from any thread. The worker lives for the process.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

inline constexpr size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;
inline constexpr int kMaxRedirects = 5;

struct HttpTransfer {
  std::string url;
  bool isPost = false;
  std::string body;                  // sent as the POST body
  std::vector<std::string> headers;  // "Name: value"
  double timeoutSeconds = 60;
  std::string extraCaFile;  // "" for none
  size_t maxBodyBytes = kDefaultMaxBodyBytes;  // of the answer, decompressed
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
