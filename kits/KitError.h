#pragma once
// The error a kit hands to a completion: which kit (its domain), a code and a message.
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace kits {

struct KitError {
  std::string domain;
  int64_t code = 0;
  std::string message;

  // The "%@" text of the error, as callers log it:
  // `Error Domain=<domain> Code=<code> "<message>"`.
  std::string description() const;
  // {"domain", "code", "message"}, as records and test scripts write an error.
  platform::Dictionary toDictionary() const;
  // An error scripted as {"code": number, "message": text} (a missing message gives ""), or
  // nullopt when `value` is no dictionary.
  static std::optional<KitError> fromScript(std::string domain, const platform::Value& value);

  bool operator==(const KitError&) const = default;
};

}  // namespace kits
