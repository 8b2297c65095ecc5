#pragma once
// Lets GoogleTest show a Value in failure messages by its "%@" text instead of raw bytes.

#include <ostream>

#include "platform/base/Value.h"

namespace platform {

inline void PrintTo(const Value& value, std::ostream* out) { *out << value.describe(); }

}  // namespace platform
