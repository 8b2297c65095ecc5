#pragma once
// URLs from text, as the platform's URL-from-string call makes them.
// Thread-safety: stateless.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

// Nullopt when `text` is empty or holds a character a URL cannot hold unescaped (white space,
// control characters, non-ASCII, one of "<>\^`{|} or a '%' not followed by two hex digits).
std::optional<Url> urlWithString(std::string_view text);

// The scheme, lower-cased: the text before the first ':' when it is a letter followed by
// letters, digits, '+', '-' or '.'; "" otherwise.
std::string urlScheme(const Url& url);

}  // namespace platform
