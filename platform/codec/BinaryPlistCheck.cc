#include "platform/codec/BinaryPlistCheck.h"

#include <cstring>

namespace platform {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

// Big-endian unsigned of `width` bytes; false when it does not fit in 64 bits.
bool readUnsigned(const uint8_t* at, size_t width, uint64_t* out) {
  if (width == 0 || width > 8) return false;
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
  *out = value;
  return true;
}

// The text object at `offset` (if it is one) is inside the bytes and free of NUL.
bool textObjectIsSafe(const uint8_t* bytes, size_t end, uint64_t offset) {
  const uint8_t marker = bytes[offset];
  const int type = marker >> 4;
  if (type != 0x5 && type != 0x6) return true;
  uint64_t count = marker & 0x0f;
  uint64_t at = offset + 1;
  if (count == 0x0f) {
    // The length follows as an integer object: 0x1N and 2^N bytes.
    if (at >= end || (bytes[at] >> 4) != 0x1) return false;
    const size_t width = size_t{1} << (bytes[at] & 0x0f);
    ++at;
    if (width > 8 || at + width > end || !readUnsigned(bytes + at, width, &count)) return false;
    at += width;
  }
  const uint64_t unit = type == 0x5 ? 1 : 2;
  if (count > (end - at) / unit) return false;
  for (uint64_t i = 0; i < count; ++i) {
    if (unit == 1 ? bytes[at + i] == 0 : (bytes[at + 2 * i] == 0 && bytes[at + 2 * i + 1] == 0)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool binaryPlistIsSafeToParse(const uint8_t* bytes, size_t size) {
  if (size < kHeaderSize + kTrailerSize || std::memcmp(bytes, "bplist00", kHeaderSize) != 0) {
    return false;
  }
  const uint8_t* trailer = bytes + size - kTrailerSize;
  const size_t offsetWidth = trailer[6];
  uint64_t objectCount = 0;
  uint64_t tableOffset = 0;
  if (!readUnsigned(trailer + 8, 8, &objectCount) || !readUnsigned(trailer + 24, 8, &tableOffset)) {
    return false;
  }
  const size_t end = size - kTrailerSize;
  if (offsetWidth == 0 || offsetWidth > 8 || tableOffset < kHeaderSize || tableOffset > end ||
      objectCount > (end - tableOffset) / offsetWidth) {
    return false;
  }
  for (uint64_t i = 0; i < objectCount; ++i) {
    uint64_t offset = 0;
    readUnsigned(bytes + tableOffset + i * offsetWidth, offsetWidth, &offset);
    if (offset < kHeaderSize || offset >= end) return false;
    if (!textObjectIsSafe(bytes, end, offset)) return false;
  }
  return true;
}

}  // namespace platform
