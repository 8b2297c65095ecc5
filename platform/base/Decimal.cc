#include "platform/base/Decimal.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace platform {

namespace {

// Coefficients stay below 10^38 in magnitude, so that aligning two operands whose leading
// digits sit at the same place never overflows the 128-bit coefficient.
constexpr int kMaxDigits = 38;
// Exponents beyond this are refused by parse(); they have no use for prices and would make
// toString() print thousands of zeros.
constexpr int kMaxExponent = 1000;

constexpr __int128 powerOfTen(int n) {
  __int128 result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

// constexpr, so that a Decimal at namespace scope elsewhere never sees it uninitialised.
constexpr __int128 kLimit = powerOfTen(kMaxDigits);
constexpr __int128 kMostNegative = static_cast<__int128>(static_cast<unsigned __int128>(1) << 127);

__int128 magnitude(__int128 v) { return v < 0 ? -v : v; }

int digitCount(__int128 v) {
  v = magnitude(v);
  int digits = 1;
  while (v >= 10) {
    v /= 10;
    ++digits;
  }
  return digits;
}

// Divides by 10^n, rounding half away from zero.
__int128 divideRounded(__int128 v, int n) {
  if (n <= 0) return v;
  if (n > kMaxDigits) return 0;
  const __int128 divisor = powerOfTen(n);
  __int128 quotient = v / divisor;
  const __int128 remainder = magnitude(v % divisor);
  if (remainder * 2 >= divisor) quotient += v < 0 ? -1 : 1;
  return quotient;
}

std::string unsignedText(__int128 v) {
  v = magnitude(v);
  if (v == 0) return "0";
  char buffer[48];
  int at = sizeof buffer;
  while (v > 0) {
    buffer[--at] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return std::string(buffer + at, sizeof buffer - at);
}

// Writes |coefficient| × 10^exponent (exponent <= 0) with exactly -exponent fraction digits.
std::string plainText(__int128 coefficient, int exponent) {
  std::string digits = unsignedText(coefficient);
  std::string out = coefficient < 0 ? "-" : "";
  if (exponent >= 0) {
    out += digits;
    out.append(static_cast<size_t>(exponent), '0');
    return out;
  }
  const size_t fraction = static_cast<size_t>(-exponent);
  if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
  out.append(digits, 0, digits.size() - fraction);
  out += '.';
  out.append(digits, digits.size() - fraction, std::string::npos);
  return out;
}

}  // namespace

Decimal::Decimal(int64_t integer) : coefficient_(integer), exponent_(0) { normalize(); }

void Decimal::normalize() {
  if (coefficient_ == 0) {
    exponent_ = 0;
    return;
  }
  // Over-long coefficients (products, sums) lose their least significant digits, rounded.
  while (magnitude(coefficient_) >= kLimit) {
    coefficient_ = divideRounded(coefficient_, 1);
    ++exponent_;
  }
  while (coefficient_ % 10 == 0) {
    coefficient_ /= 10;
    ++exponent_;
  }
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';

  // Significant digits, with trailing zeros counted apart so that "1000…0" does not overflow.
  __int128 coefficient = 0;
  int significant = 0;
  int pendingZeros = 0;
  int exponent = 0;
  int digitsSeen = 0;
  auto takeDigit = [&](char c, bool inFraction) {
    ++digitsSeen;
    if (inFraction) --exponent;
    if (c == '0') {
      if (significant > 0) ++pendingZeros;
      return true;
    }
    if (significant + pendingZeros + 1 > kMaxDigits) return false;
    for (; pendingZeros > 0; --pendingZeros) coefficient *= 10;
    coefficient = coefficient * 10 + (c - '0');
    significant = digitCount(coefficient);
    return true;
  };
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (!takeDigit(text[at], false)) return std::nullopt;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      if (!takeDigit(text[at], true)) return std::nullopt;
    }
  }
  if (digitsSeen == 0) return std::nullopt;
  exponent += pendingZeros;

  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
      negativeExponent = text[at++] == '-';
    }
    int written = 0;
    const char* begin = text.data() + at;
    const auto [end, status] = std::from_chars(begin, text.data() + text.size(), written);
    if (status != std::errc() || end == begin || written > kMaxExponent) return std::nullopt;
    at += static_cast<size_t>(end - begin);
    exponent += negativeExponent ? -written : written;
  }
  if (at != text.size()) return std::nullopt;
  if (coefficient == 0) return Decimal();
  if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
  Decimal result(negative ? -coefficient : coefficient, exponent);
  result.normalize();
  return result;
}

Decimal Decimal::operator+(const Decimal& other) const {
  if (coefficient_ == 0) return other;
  if (other.coefficient_ == 0) return *this;
  // Bring both to the smaller exponent; where that would overflow, the operand with the finer
  // exponent gives up its least significant digits instead.
  __int128 a = coefficient_;
  __int128 b = other.coefficient_;
  int ea = exponent_;
  int eb = other.exponent_;
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  // Now ea >= eb: scale a up.
  while (ea > eb) {
    if (magnitude(a) < kLimit / 10) {
      a *= 10;
      --ea;
    } else {
      b = divideRounded(b, 1);
      ++eb;
    }
  }
  __int128 sum = 0;
  // Two 38-digit coefficients can sum beyond 128 bits; both then drop their last digit.
  while (__builtin_add_overflow(a, b, &sum)) {
    a = divideRounded(a, 1);
    b = divideRounded(b, 1);
    ++ea;
  }
  Decimal result(sum, ea);
  result.normalize();
  return result;
}

Decimal Decimal::operator-(const Decimal& other) const {
  return *this + Decimal(-other.coefficient_, other.exponent_);
}

Decimal Decimal::operator*(const Decimal& other) const {
  __int128 a = coefficient_;
  __int128 b = other.coefficient_;
  int exponent = exponent_ + other.exponent_;
  __int128 product = 0;
  // Exact whenever the product fits; otherwise the longer operand is shortened until it does.
  // The most negative product is refused too: normalize() needs its magnitude.
  while (__builtin_mul_overflow(a, b, &product) || product == kMostNegative) {
    if (digitCount(a) >= digitCount(b)) {
      a = divideRounded(a, 1);
    } else {
      b = divideRounded(b, 1);
    }
    ++exponent;
  }
  Decimal result(product, exponent);
  result.normalize();
  return result;
}

bool Decimal::operator==(const Decimal& other) const {
  return coefficient_ == other.coefficient_ && exponent_ == other.exponent_;
}

bool Decimal::operator<(const Decimal& other) const {
  const bool negative = coefficient_ < 0;
  const bool otherNegative = other.coefficient_ < 0;
  if (negative != otherNegative) return negative;
  if (coefficient_ == 0 || other.coefficient_ == 0) return coefficient_ < other.coefficient_;
  // Same sign, both non-zero: compare magnitudes by the place of the leading digit first.
  const int lead = digitCount(coefficient_) + exponent_;
  const int otherLead = digitCount(other.coefficient_) + other.exponent_;
  bool smallerMagnitude;
  if (lead != otherLead) {
    smallerMagnitude = lead < otherLead;
  } else {
    // Equal leading places: aligning keeps both below 10^38.
    __int128 a = magnitude(coefficient_);
    __int128 b = magnitude(other.coefficient_);
    if (exponent_ > other.exponent_) a *= powerOfTen(exponent_ - other.exponent_);
    if (other.exponent_ > exponent_) b *= powerOfTen(other.exponent_ - exponent_);
    smallerMagnitude = a < b;
    if (a == b) return false;
  }
  return negative ? !smallerMagnitude : smallerMagnitude;
}

std::string Decimal::toString() const {
  return plainText(coefficient_, exponent_);
}

std::string Decimal::toFixed(int places) const {
  if (places < 0) places = 0;
  if (exponent_ >= -places) {
    // Exact: pad with fraction zeros.
    std::string out = plainText(coefficient_, exponent_);
    const int have = exponent_ >= 0 ? 0 : -exponent_;
    if (places > 0) {
      if (have == 0) out += '.';
      out.append(static_cast<size_t>(places - have), '0');
    }
    return out;
  }
  const __int128 rounded = divideRounded(coefficient_, -exponent_ - places);
  return plainText(rounded, -places);
}

double Decimal::toDouble() const {
  // Through the exact text, so the double is the one nearest the decimal (and no locale).
  const std::string text = toString();
  double result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Beyond a double's range: the nearest double is infinity, or zero for a tiny magnitude.
    const bool tiny = exponent_ < 0;
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return coefficient_ < 0 ? -magnitude : magnitude;
  }
  return result;
}

int64_t Decimal::toInteger() const {
  __int128 whole = coefficient_;
  if (exponent_ < 0) {
    whole = -exponent_ > kMaxDigits ? 0 : coefficient_ / powerOfTen(-exponent_);
  } else {
    for (int i = 0; i < exponent_; ++i) {
      if (magnitude(whole) > std::numeric_limits<int64_t>::max()) break;
      whole *= 10;
    }
  }
  if (whole > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (whole < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(whole);
}

}  // namespace platform
