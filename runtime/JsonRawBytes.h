#pragma once
// A game script's strings may hold bytes that are no UTF-8 (a game that passes raw bytes); the
// runtime hands them on as they are, but nlohmann's reader refuses them. They cross the reader
// escaped: every byte that starts no well-formed UTF-8 sequence becomes kEscape followed by a
// code point that carries it, and a kEscape of the text itself is doubled. A text of valid
// UTF-8 without kEscape passes unchanged.
// Thread-safety: stateless.

#include <string>
#include <string_view>

namespace runtime {

// U+10FFFF, a noncharacter: no game text has a use for it.
inline constexpr std::string_view kRawByteEscape = "\xF4\x8F\xBF\xBF";

// `text` with its raw bytes and escapes escaped, valid UTF-8 throughout.
std::string escapeRawBytes(std::string_view text);
// The inverse of escapeRawBytes() on one parsed string.
std::string unescapeRawBytes(std::string text);

}  // namespace runtime
