/*
 * Keeps a duplicate of the standard error in an atomic descriptor, so report() still reaches the
 * original target after descriptor 2 is redirected.
 */
#include "host/SarvendelConsole.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {
std::atomic<int> gKeptDescriptor{-1};
}  // namespace

void SarvendelConsole::keepStandardError() {
  if (gKeptDescriptor >= 0) return;
  // The minimum of 3 keeps the copy off the standard streams' numbers.
  gKeptDescriptor = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
}

void SarvendelConsole::report(std::string_view line) {
  const int kept = gKeptDescriptor;
  const int descriptor = kept >= 0 ? kept : STDERR_FILENO;
  std::string text(line);
  text += '\n';
  // Counts bytes already out, so a partial write resumes there.
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
    if (result <= 0) return;
    written += static_cast<size_t>(result);
  }
}
