#pragma once
// The simulated device and app of a fuzz target that runs SDK code.
// Thread-safety: call from the target's initialisation, on the thread that runs the inputs.

#include <string>

#include "platform/base/Value.h"

namespace fuzz {

// The configuration of the fuzzed app: credentials and one server set whose every server is at
// `serverBase`.
platform::Dictionary fuzzConfiguration(const std::string& serverBase);

// A fresh device folder and app bundle (removed when the process exits) whose SDK configuration
// is `configuration`, and the main loop bound to the calling thread. Once per process.
void openFuzzDevice(const platform::Dictionary& configuration);

}  // namespace fuzz
