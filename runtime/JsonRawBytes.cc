#include "runtime/JsonRawBytes.h"

namespace runtime {
namespace {

// The code points U+10FE00 + byte carry a raw byte (0x80 to 0xFF, the bytes that can be no
// UTF-8 on their own).
constexpr char32_t kRawByteBase = 0x10FE00;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
size_t sequenceLength(std::string_view text) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!isContinuation(at(i))) return 0;
  }
  return length;
}

void appendCodePoint(char32_t point, std::string& out) {
  out += static_cast<char>(0xF0 | (point >> 18));
  out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (point & 0x3F));
}

}  // namespace

std::string escapeRawBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const size_t length = sequenceLength(text);
    if (length == 0) {
      out += kRawByteEscape;
      appendCodePoint(kRawByteBase + static_cast<unsigned char>(text[0]), out);
      text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = text.substr(0, length);
    out += sequence;
    if (sequence == kRawByteEscape) out += kRawByteEscape;
    text.remove_prefix(length);
  }
  return out;
}

std::string unescapeRawBytes(std::string text) {
  const size_t first = text.find(kRawByteEscape);
  if (first == std::string::npos) return text;
  std::string out = text.substr(0, first);
  size_t at = first;
  while (at < text.size()) {
    const std::string_view rest = std::string_view(text).substr(at);
    if (!rest.starts_with(kRawByteEscape) || rest.size() < 2 * kRawByteEscape.size()) {
      out += text[at++];
      continue;
    }
    const std::string_view carried = rest.substr(kRawByteEscape.size(), kRawByteEscape.size());
    if (carried == kRawByteEscape) {
      out += kRawByteEscape;
    } else if (carried.starts_with("\xF4\x8F\xBA") || carried.starts_with("\xF4\x8F\xBB")) {
      // U+10FE80 to U+10FEFF: their low eight bits are the byte.
      const auto byte = [&](size_t i) { return static_cast<unsigned char>(carried[i]); };
      out += static_cast<char>(((byte(2) & 0x03) << 6) | (byte(3) & 0x3F));
    } else {
      // Spelled as a \u escape in the script, not made by escapeRawBytes(): a character.
      out += text[at++];
      continue;
    }
    at += 2 * kRawByteEscape.size();
  }
  return out;
}

}  // namespace runtime
