#pragma once
// The failure of a fuzz target's own check: reported like a crash (message, then abort), so that
// libFuzzer keeps the input and a replay of it fails.

#include <string_view>

namespace fuzz {

[[noreturn]] void fail(std::string_view what, std::string_view detail = "");

inline void require(bool condition, std::string_view what, std::string_view detail = "") {
  if (!condition) fail(what, detail);
}

}  // namespace fuzz
