#pragma once
// Exact decimal numbers (prices): a signed 128-bit coefficient and a base-10 exponent, so that
// 0.99 × 1000000 is exactly 990000. No binary floating point is used on the way.
// Thread-safety: a plain value type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Decimal {
 public:
  Decimal() = default;  // zero
  Decimal(int64_t integer);  // NOLINT: integers are exact decimals

  // Parses "4.99", "-12", "0.000100", "1e3"; nullopt for anything else (also for overflow).
  static std::optional<Decimal> parse(std::string_view text);

  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  bool operator==(const Decimal& other) const;  // numeric: 1.50 == 1.5
  bool operator<(const Decimal& other) const;

  // Shortest plain text without exponent or trailing fraction zeros: "4990000", "0.99", "-1.5".
  std::string toString() const;
  // Rounded half away from zero to `places` fraction digits, always written with them: "120.00".
  std::string toFixed(int places) const;
  double toDouble() const;
  // Truncated towards zero.
  int64_t toInteger() const;

 private:
  Decimal(__int128 coefficient, int exponent) : coefficient_(coefficient), exponent_(exponent) {}
  void normalize();

  __int128 coefficient_ = 0;
  int exponent_ = 0;  // value = coefficient × 10^exponent
};

}  // namespace platform
