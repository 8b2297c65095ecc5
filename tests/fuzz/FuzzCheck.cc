#include "tests/fuzz/FuzzCheck.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzz {

void fail(std::string_view what, std::string_view detail) {
  std::string message = "fuzz check failed: ";
  message.append(what);
  if (!detail.empty()) message.append("\n  ").append(detail);
  message += '\n';
  // Straight to the descriptor: a target may have standard error redirected or captured.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
  std::abort();
}

}  // namespace fuzz
