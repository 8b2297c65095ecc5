#pragma once
// What the runtime reads from the process arguments the host hands it: "--game-script FILE" and
// "--transcript FILE". The host has checked the command line already, so other arguments (and
// their values) are the host's and are passed over.
// Thread-safety: plain data and a stateless function.

#include <string>

namespace runtime {

struct RuntimeOptions {
  std::string gameScript;  // "" reads the script from standard input
  std::string transcript;  // "" writes none
};

RuntimeOptions readRuntimeOptions(int argc, char** argv);

}  // namespace runtime
