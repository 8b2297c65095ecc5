/*
 * Screens address text character by character and extracts its lower-cased scheme, without parsing
 * the rest.
 */
#include "platform/net/UrlString.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<Url> urlWithString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Refusing control characters first also keeps a NUL from strchr, which would match its
    // terminator.
    if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}", c) != nullptr) return std::nullopt;
    // For "%4" at the end, i + 2 equals the size, so nothing past the text is read.
    if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) {
      return std::nullopt;
    }
  }
  return Url{std::string(text)};
}

std::string urlScheme(const Url& url) {
  const size_t colon = url.text.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url.text[i]);
    // Digits count from the second character on: "h2:" gives "h2", "2h:" gives "".
    const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!allowed) return "";
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace platform
