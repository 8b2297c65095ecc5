#pragma once
// The "%@" text of a screen object: "<ClassName: 0x...>", naming it by class and address in
// log lines and application records.
// Thread-safety: stateless.

#include <cstdio>
#include <string>

namespace platform {

inline std::string objectDescription(const std::string& className, const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return "<" + className + ": " + text + ">";
}

}  // namespace platform
