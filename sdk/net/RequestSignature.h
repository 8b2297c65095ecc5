#pragma once
// The signature that every request to the publisher's servers carries, shared by the SDK's
// request builder and the publisher-server simulator that checks it.
//
// Contract: sign = md5Hex(prefix + md5Hex(values + secret)), where values is the concatenation,
// with no keys and no separators, of every parameter's value in natural key order (see
// naturalLess). A value becomes text thus: a text as it is; a boolean "1" or "0"; another number
// its decimal text; an array its compact JSON text; a URL its address text; a dictionary nothing;
// any other kind its "%@" description. The caller decides which parameters take part (the
// sender signs what it sends, less nothing; a checker signs what it received, less "sign").
// Thread-safety: stateless.

#include <string>
#include <string_view>

#include "platform/base/Value.h"

class RequestSignature {
 public:
  static std::string compute(const platform::Dictionary& params, std::string_view secret,
                             std::string_view prefix);

  // The signed text before hashing: the values in key order.
  static std::string signedText(const platform::Dictionary& params);

  // Case-sensitive, by character code, except that runs of decimal digits compare by their
  // numeric value ("k2" < "k10"). Keys equal by that rule ("k01", "k1") fall back to plain byte
  // order, so the order is total.
  static bool naturalLess(std::string_view a, std::string_view b);

  // Lower-case hexadecimal MD5 (platform::md5) of the bytes of `text` up to its first zero byte,
  // as the platform's digest of a C string takes them.
  static std::string md5Hex(std::string_view text);
};
