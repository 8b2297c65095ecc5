#pragma once
// Hexadecimal text of bytes: two digits a byte, the high nibble first, and the percent-escape
// that URLs, forms and file names use.
// Thread-safety: stateless.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class HexDigits { kLower, kUpper };

std::string hexEncode(const void* bytes, size_t length, HexDigits digits = HexDigits::kLower);
std::string hexEncode(std::string_view bytes, HexDigits digits = HexDigits::kLower);

// Appends '%' and the two upper-case digits of `byte`.
void appendPercentEscape(std::string& out, unsigned char byte);

}  // namespace platform
