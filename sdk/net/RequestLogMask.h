#pragma once
// Keeps secrets out of the HTTP client's log lines: the login token and the credentials of
// outside identities that account requests carry and answers may echo.
//
// Contract: masked() gives a copy in which the value of every secret key, at any depth of
// dictionaries and arrays, is replaced by kMask. A key is secret when, lower-cased and without
// "_" and "-", contains "token" or "secret" (login and account tokens; access, identity,
// authentication and auth tokens; token secrets), is an authorisation code
// ("authorizationcode", "authcode") or is part of Game Center's identity proof ("signature",
// "salt"). Everything else, the request's own "sign" included, is printed as it is.
// Thread-safety: stateless.

#include <string_view>

#include "platform/base/Value.h"

class RequestLogMask {
 public:
  static constexpr const char* kMask = "******";

  RequestLogMask() = delete;

  static bool isSecretKey(std::string_view key);
  static platform::Value masked(const platform::Value& value);
};
