#pragma once
// What the HTTP client and the URL session make of a transfer's outcome, one way for both: the
// answer's response, the platform's error object for a failure, and the URL error that a
// transfer without an answer maps to, so that both report a refused connection, a time-out or
// an untrusted certificate alike.
// Internal to platform/. Thread-safety: stateless.

#include <string>

#include "platform/net/HttpFailure.h"
#include "platform/net/HttpTransport.h"

namespace platform {

// The response of an answered transfer; its MIME type is the Content-Type without parameters
// or surrounding blanks, in lower case.
HttpResponse responseOf(const HttpTransferOutcome& outcome);

// A failure of `domain` and `code` about `url`, described by `description`.
HttpFailure httpFailure(const char* domain, long code, std::string description,
                        const std::string& url);

// The kUrlErrorDomain failure about `url` for libcurl's code `transferError`: the matching
// URL error code with the platform's description, kUrlErrorUnknown for any other code.
HttpFailure transferFailure(int transferError, const std::string& url);

}  // namespace platform
