#pragma once
// UTF-8 well-formedness (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF),
// which the JSON and property-list writers require of every text they write.
// Thread-safety: stateless.

#include <cstddef>
#include <string_view>

namespace platform {

// The length (1-4) of the well-formed sequence starting at `bytes`, 0 when it is malformed.
size_t utf8SequenceLength(const unsigned char* bytes, size_t available);

bool isValidUtf8(std::string_view text);

}  // namespace platform
