/*
 * Decodes an input by moving one cursor, at_, forward over the caller's buffer, which is not
 * copied and must outlive the reader.
 */
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>

namespace fuzz {

uint8_t FuzzInput::byte() {
  return empty() ? 0 : data_[at_++];
}

uint32_t FuzzInput::below(uint32_t bound) {
  if (bound <= 1) return 0;
  uint32_t value = 0;
  // Takes only the bytes that bound - 1 fills: one for a bound of 256, two for 257. With bound 6,
  // byte 13 gives 13 % 6 = 1.
  for (uint32_t span = bound - 1; span != 0; span >>= 8) value = (value << 8) | byte();
  return value % bound;
}

uint64_t FuzzInput::raw64() {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | byte();
  return value;
}

double FuzzInput::floating() {
  const uint64_t bits = raw64();
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string FuzzInput::bytes(size_t maxLength) {
  // The length byte first: remaining() must count what is left after it.
  const size_t wanted = below(static_cast<uint32_t>(maxLength) + 1);
  const size_t length = std::min(wanted, remaining());
  std::string text(reinterpret_cast<const char*>(data_ + at_), length);
  at_ += length;
  return text;
}

std::string FuzzInput::rest() {
  std::string text(reinterpret_cast<const char*>(data_ + at_), remaining());
  at_ = size_;
  return text;
}

}  // namespace fuzz
