#pragma once
// Strict reading of request parameters: an application/x-www-form-urlencoded body or a query
// string, into the parameter dictionary that was signed.
//
// Contract: "+" is a blank, "%XX" a byte; any other "%" is malformed; keys must be non-empty,
// unique and valid UTF-8, as must values. A key written in the bracket form of nested values
// ("k[]" for array elements, "k[sub]" for dictionary members, nesting allowed) rebuilds the
// nested value, its leaves texts, so that the signature sees an array or a dictionary as the
// sender did. Thread-safety: stateless.

#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Value.h"

class FormBody {
 public:
  // The parameters, or the reason why the text is malformed.
  using Result = std::variant<platform::Dictionary, std::string>;
  static Result parse(std::string_view text);
};
