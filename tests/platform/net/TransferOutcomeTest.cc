/*
 * Checks, with no network involved, the two conversions applied to a finished transfer: a curl
 * error code and URL become an HttpFailure, and an answered outcome becomes an HttpResponse. Each
 * test runs a table through one function.
 */
#include "platform/net/TransferOutcome.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Several curl codes share one URL error: a failed peer check and an unreadable CA file both
// report an untrusted certificate, and four send, receive or early-end errors report a lost
// connection. The redirect code stands for those without a match of their own, which become the
// unknown error.
TEST(TransferOutcomeTest, ATransferWithoutAnAnswerBecomesTheMatchingUrlError) {
  const struct {
    int transferError;
    long code;
    const char* description;
  } cases[] = {
      {CURLE_UNSUPPORTED_PROTOCOL, kUrlErrorBadUrl, "unsupported URL"},
      {CURLE_URL_MALFORMAT, kUrlErrorBadUrl, "unsupported URL"},
      {CURLE_COULDNT_RESOLVE_HOST, kUrlErrorCannotFindHost,
       "A server with the specified hostname could not be found."},
      {CURLE_COULDNT_CONNECT, kUrlErrorCannotConnectToHost, "Could not connect to the server."},
      {CURLE_OPERATION_TIMEDOUT, kUrlErrorTimedOut, "The request timed out."},
      {CURLE_PEER_FAILED_VERIFICATION, kUrlErrorServerCertificateUntrusted,
       "The certificate for this server is invalid."},
      {CURLE_SSL_CACERT_BADFILE, kUrlErrorServerCertificateUntrusted,
       "The certificate for this server is invalid."},
      {CURLE_SSL_CONNECT_ERROR, kUrlErrorSecureConnectionFailed,
       "An SSL error has occurred and a secure connection to the server cannot be made."},
      {CURLE_GOT_NOTHING, kUrlErrorNetworkConnectionLost, "The network connection was lost."},
      {CURLE_SEND_ERROR, kUrlErrorNetworkConnectionLost, "The network connection was lost."},
      {CURLE_RECV_ERROR, kUrlErrorNetworkConnectionLost, "The network connection was lost."},
      {CURLE_PARTIAL_FILE, kUrlErrorNetworkConnectionLost, "The network connection was lost."},
      {CURLE_TOO_MANY_REDIRECTS, kUrlErrorUnknown, "An unknown error occurred."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transferError);
    const HttpFailure failure = transferFailure(c.transferError, "https://a.test/x");
    EXPECT_EQ(failure.domain, kUrlErrorDomain);
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.localizedDescription(), c.description);
    EXPECT_EQ(failure.userInfo[kHttpFailureUrlKey], Value("https://a.test/x"));
    EXPECT_FALSE(failure.response);
    // The conversion attaches no cause itself, unlike the connection failure that HttpClient
    // finally reports.
    EXPECT_EQ(failure.underlying, nullptr);
  }
}

// The type is cut at the semicolon, stripped of blanks and tabs and lower-cased, so " \ttext/html
// \t;q=1" gives "text/html". With nothing before the semicolon the result is empty.
TEST(TransferOutcomeTest, ResponseCarriesTheBareLowerCaseMimeType) {
  const struct {
    const char* contentType;
    const char* mimeType;
  } cases[] = {
      {"application/json", "application/json"},
      {"Application/JSON; charset=utf-8", "application/json"},
      {" \ttext/html \t;q=1", "text/html"},
      {"", ""},
      {" ; charset=utf-8", ""},
  };
  for (const auto& c : cases) {
    HttpTransferOutcome outcome;
    outcome.answered = true;
    outcome.statusCode = 201;
    outcome.url = "http://127.0.0.1:1/answered";
    outcome.contentType = c.contentType;
    const HttpResponse response = responseOf(outcome);
    // The quotes in the message make leading and trailing blanks visible.
    EXPECT_EQ(response.mimeType, c.mimeType) << '"' << c.contentType << '"';
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.url, "http://127.0.0.1:1/answered");
  }
}

}  // namespace
}  // namespace platform
