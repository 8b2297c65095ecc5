#pragma once
// Traits of the current device that the app branches on: the interface idiom (a model whose
// name begins with "iPad" is a pad, every other a phone) and the system's major version (the
// leading number of the setting "systemVersion").
// Thread-safety: stateless; reads the current device on every call, from any thread.

#include <cstdint>

namespace platform {

enum class InterfaceIdiom { kPhone, kPad };

InterfaceIdiom currentInterfaceIdiom();
bool systemVersionAtLeast(int64_t major);

}  // namespace platform
