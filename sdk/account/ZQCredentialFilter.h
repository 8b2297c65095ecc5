#pragma once
// Takes the credentials out of what the account components log and report: the login token,
// account tokens and the outside identities' access, identity and authentication tokens, token
// secrets and authorisation codes.
//
// Contract: withoutCredentials() gives a copy of the value with every dictionary entry whose key
// names a credential removed, at any depth (inside dictionaries and arrays alike); everything
// else stays as it was, in its order. isCredentialKey() tells which keys those are.
// Thread-safety: stateless.

#include <string_view>

#include "platform/base/Value.h"

class ZQCredentialFilter {
 public:
  ZQCredentialFilter() = delete;

  static bool isCredentialKey(std::string_view key);
  static platform::Value withoutCredentials(const platform::Value& value);
  static platform::Dictionary withoutCredentials(const platform::Dictionary& dictionary);
};
