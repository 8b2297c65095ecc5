/*
 * Scans the arguments for two options and copies their values; the last occurrence wins.
 */
#include "runtime/RuntimeOptions.h"

#include <string_view>

namespace runtime {

RuntimeOptions readRuntimeOptions(int argc, char** argv) {
  RuntimeOptions options;
  if (argv == nullptr) return options;
  // An option needs a value after it, so one standing last is ignored.
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--game-script") {
      options.gameScript = argv[++i];
    } else if (argument == "--transcript") {
      options.transcript = argv[++i];
    }
  }
  return options;
}

}  // namespace runtime
