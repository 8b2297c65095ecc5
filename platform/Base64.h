#pragma once
// Base64 decoding as the platform does it when told to ignore unknown characters: every
// character outside the standard alphabet (line breaks, blanks, anything else) is skipped, and
// decoding stops at the first '='.
// Thread-safety: stateless.

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace platform {

// Nullopt when the alphabet characters left do not make whole bytes (one character over a
// multiple of four).
std::optional<Data> base64DecodeIgnoringUnknownCharacters(std::string_view text);

}  // namespace platform
