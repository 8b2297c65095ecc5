#pragma once
// What an endpoint of the simulator sees and gives back: the checked request parameters and the
// answer envelope {"code", "msg", "result"}.
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// The "code" values the simulator answers with (HTTP-like ones for malformed requests, the
// publisher's own above 10000).
namespace SimCode {
inline constexpr int kOk = 200;
inline constexpr int kBadRequest = 400;
inline constexpr int kBadSignature = 401;
inline constexpr int kNoSuchPath = 404;
inline constexpr int kTooLarge = 413;
inline constexpr int kInternal = 500;
inline constexpr int kMissingParameter = 10001;
inline constexpr int kTokenInvalid = 10002;
inline constexpr int kUnknownAccountToken = 10003;
inline constexpr int kBoundElsewhere = 10004;
inline constexpr int kNotBound = 10005;
inline constexpr int kNothingToCancel = 10006;
inline constexpr int kUnknownProduct = 20001;
inline constexpr int kUnknownOrder = 20002;
inline constexpr int kReceiptInvalid = 21002;
inline constexpr int kReceiptMismatch = 21003;
inline constexpr int kTransactionUsed = 21006;
}  // namespace SimCode

struct SimRequest {
  std::string path;
  platform::Dictionary params;
  std::string remoteAddress;

  // The text under `key`; "" when absent (nested values have no text).
  std::string text(std::string_view key) const;
  bool has(std::string_view key) const { return params.contains(key); }
};

struct SimAnswer {
  platform::Dictionary body;
  int httpStatus = 200;

  static SimAnswer ok(platform::Dictionary result, std::string msg = "success");
  static SimAnswer failure(int code, std::string msg);
  // The envelope's "code"; 0 when it has none.
  int64_t code() const;
};

// Whole decimal numbers ("-12", "300"), nothing around them.
std::optional<int64_t> parseWholeNumber(std::string_view text);
// Plain decimal numbers ("4.99", "-3", "4990000"), no exponent, nothing around them.
bool isDecimalNumber(std::string_view text);
