#pragma once
// What the HTTP client hands back about an answer and about a request that failed.
//
// A failure mirrors the platform's error object: a domain and code, entries of user
// information (the description among them), the HTTP answer and body it is about when one
// arrived, and the failure it was caused by, if any.
// Thread-safety: plain values; share read-only or guard.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace platform {

// User-information keys of a failure.
inline constexpr char kHttpFailureDescriptionKey[] = "NSLocalizedDescription";
inline constexpr char kHttpFailureUrlKey[] = "NSErrorFailingURLStringKey";

// Failure domains and the codes the client uses.
inline constexpr char kUrlErrorDomain[] = "NSURLErrorDomain";
inline constexpr char kResponseErrorDomain[] = "com.alamofire.error.serialization.response";
inline constexpr char kJsonErrorDomain[] = "NSCocoaErrorDomain";
inline constexpr char kTransferErrorDomain[] = "libcurl";
enum HttpFailureCode : long {
  kUrlErrorUnknown = -1,
  kUrlErrorBadUrl = -1000,
  kUrlErrorTimedOut = -1001,
  kUrlErrorCannotFindHost = -1003,
  kUrlErrorCannotConnectToHost = -1004,
  kUrlErrorNetworkConnectionLost = -1005,
  kUrlErrorBadServerResponse = -1011,
  kUrlErrorZeroByteResource = -1014,
  kUrlErrorCannotDecodeContentData = -1016,
  kUrlErrorSecureConnectionFailed = -1200,
  kUrlErrorServerCertificateUntrusted = -1202,
  kJsonErrorPropertyListRead = 3840,
};

struct HttpResponse {
  std::string url;  // the address that answered
  long statusCode = 0;
  std::string mimeType;  // Content-Type without its parameters, lower case; "" when none
};

struct HttpFailure {
  std::string domain;
  long code = 0;
  Dictionary userInfo;
  std::optional<HttpResponse> response;  // the HTTP answer the failure is about
  std::optional<Data> responseData;      // that answer's body
  std::shared_ptr<const HttpFailure> underlying;

  // The description entry, else a generic text naming the domain and code.
  std::string localizedDescription() const;
};

}  // namespace platform
