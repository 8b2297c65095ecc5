/*
 * Turns the outcome of a finished transfer into the values that callers report. An answered
 * transfer becomes a response, while libcurl's code for an unanswered one is mapped to a URL
 * error. That mapping builds its result through httpFailure(), so the failure carries both a
 * description and the address it is about. No state is kept between calls.
 */
#include "platform/net/TransferOutcome.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// Cuts at the first ';', trims blanks and lowers the case: " Text/HTML ; charset=utf-8" gives
// "text/html". Without a ';', find() returns npos and the whole header is taken.
std::string mimeTypeOf(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  const size_t first = type.find_first_not_of(" \t");
  // An empty or blank type must leave here, because substr() throws when its start is npos. Past
  // this point a non-blank character exists, so the search from the end succeeds too.
  if (first == std::string_view::npos) return "";
  std::string lower(type.substr(first, type.find_last_not_of(" \t") - first + 1));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

HttpResponse responseOf(const HttpTransferOutcome& outcome) {
  return HttpResponse{outcome.url, outcome.statusCode, mimeTypeOf(outcome.contentType)};
}

HttpFailure httpFailure(const char* domain, long code, std::string description,
                        const std::string& url) {
  HttpFailure failure;
  failure.domain = domain;
  failure.code = code;
  failure.userInfo.set(kHttpFailureDescriptionKey, std::move(description));
  failure.userInfo.set(kHttpFailureUrlKey, url);
  return failure;
}

HttpFailure transferFailure(int transferError, const std::string& url) {
  const auto urlFailure = [&url](long code, const char* description) {
    return httpFailure(kUrlErrorDomain, code, description, url);
  };
  switch (transferError) {
    // The transport also uses this code for redirects it refuses, so those are reported as an
    // unsupported URL as well.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return urlFailure(kUrlErrorBadUrl, "unsupported URL");
    case CURLE_COULDNT_RESOLVE_HOST:
      return urlFailure(kUrlErrorCannotFindHost,
                        "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
      return urlFailure(kUrlErrorCannotConnectToHost, "Could not connect to the server.");
    case CURLE_OPERATION_TIMEDOUT:
      return urlFailure(kUrlErrorTimedOut, "The request timed out.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return urlFailure(kUrlErrorServerCertificateUntrusted,
                        "The certificate for this server is invalid.");
    case CURLE_SSL_CONNECT_ERROR:
      return urlFailure(
          kUrlErrorSecureConnectionFailed,
          "An SSL error has occurred and a secure connection to the server cannot be made.");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return urlFailure(kUrlErrorNetworkConnectionLost, "The network connection was lost.");
    // Exceeding the redirect limit or the body size cap also ends here, as code -1.
    default:
      return urlFailure(kUrlErrorUnknown, "An unknown error occurred.");
  }
}

}  // namespace platform
