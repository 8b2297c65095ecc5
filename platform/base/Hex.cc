/*
 * Turns bytes into hex digits through one helper that appends two characters per byte, shared by
 * the encoders and the percent-escape.
 */
#include "platform/base/Hex.h"

namespace platform {
namespace {

void appendHexByte(std::string& out, unsigned char byte, HexDigits digits) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const char* table = digits == HexDigits::kLower ? kLower : kUpper;
  // For the byte 0xAF the shift selects entry 10 and the mask entry 15, giving "af" or "AF".
  out += table[byte >> 4];
  out += table[byte & 0x0f];
}

}  // namespace

std::string hexEncode(const void* bytes, size_t length, HexDigits digits) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  std::string hex;
  hex.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) appendHexByte(hex, at[i], digits);
  return hex;
}

std::string hexEncode(std::string_view bytes, HexDigits digits) {
  return hexEncode(bytes.data(), bytes.size(), digits);
}

void appendPercentEscape(std::string& out, unsigned char byte) {
  out += '%';
  appendHexByte(out, byte, HexDigits::kUpper);
}

}  // namespace platform
