#pragma once
// A look at a binary property list before libplist parses it. libplist 2.2 aborts the process
// (an assertion) when a dictionary key holds a NUL character, so such bytes must never reach
// it: the check walks the object table and refuses any text object containing NUL, and any
// table it cannot walk.
// Thread-safety: stateless.

#include <cstddef>
#include <cstdint>

namespace platform {

// True when every object offset lies inside the bytes and no text object holds a NUL.
bool binaryPlistIsSafeToParse(const uint8_t* bytes, size_t size);

}  // namespace platform
