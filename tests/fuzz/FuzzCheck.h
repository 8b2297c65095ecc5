#pragma once
// The failure of a fuzz target's own check: reported like a crash (message, then abort), so that
// libFuzzer keeps the input and a replay of it fails.

#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] void fail(std::string_view what, std::string_view detail = "");

inline void require(bool condition, std::string_view what) {
  if (!condition) fail(what);
}

// `detail()` gives the text that explains a failure; it runs only on one.
template <typename Detail>
void require(bool condition, std::string_view what, const Detail& detail) {
  if (!condition) fail(what, std::string(detail()));
}

}  // namespace fuzz
