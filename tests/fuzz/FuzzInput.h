#pragma once
// Reads a fuzzer's input bytes as a stream of choices, so that a target can build structured
// input (names, values, parameter sets) from them. Every read succeeds: once the bytes run out it
// gives zeros and empty texts, so that any input, however short, describes one whole case.
// Thread-safety: not synchronised; one reader per input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  size_t remaining() const { return size_ - at_; }

  uint8_t byte();
  bool flag() { return (byte() & 1) != 0; }
  // A number in [0, bound); 0 when `bound` is 0.
  uint32_t below(uint32_t bound);
  // Eight bytes as they are: any integer, and through floating() any double (NaN and infinities
  // included).
  uint64_t raw64();
  double floating();
  // A length-prefixed run of at most `maxLength` bytes (any bytes: not necessarily UTF-8).
  std::string bytes(size_t maxLength);
  // Everything left.
  std::string rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz
