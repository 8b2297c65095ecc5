#pragma once
// Base64 of the standard alphabet ("+" and "/"), as the platform writes and reads it: the
// encoder, a strict decoder for text that must be exactly one encoding, and the lenient decoder
// the platform runs when told to ignore unknown characters.
// Thread-safety: stateless.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

// Padded, on one line.
std::string base64Encode(std::string_view bytes);
std::string base64Encode(const Data& bytes);

// Strict: padded standard alphabet and nothing else, white space included; nullopt otherwise
// (an empty text among them).
std::optional<std::string> base64Decode(std::string_view text);

// Every character outside the standard alphabet (line breaks, blanks, anything else) is skipped,
// and decoding stops at the first '='. Nullopt when the alphabet characters left do not make
// whole bytes (one character over a multiple of four).
std::optional<Data> base64DecodeIgnoringUnknownCharacters(std::string_view text);

}  // namespace platform
