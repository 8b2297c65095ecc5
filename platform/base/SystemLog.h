#pragma once
// The device's system log: what the app writes to the console.
//
// Contract: every call writes one whole line to standard error (a newline is added unless the
// line already ends with one); lines from concurrent callers never interleave. While a
// ScopedSystemLogCapture exists, lines go to it instead of standard error.
// Thread-safety: all functions may be called from any thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Mutex.h"

namespace platform {

void systemLog(std::string_view line);

// Collects the lines logged during its lifetime (tests). Captures may nest; each active capture
// receives every line.
class ScopedSystemLogCapture {
 public:
  ScopedSystemLogCapture();
  ~ScopedSystemLogCapture();
  ScopedSystemLogCapture(const ScopedSystemLogCapture&) = delete;
  ScopedSystemLogCapture& operator=(const ScopedSystemLogCapture&) = delete;

  // The lines so far, without their trailing newline.
  std::vector<std::string> lines() const;

 private:
  friend void systemLog(std::string_view line);
  // The log's mutex guards every capture's lines and the list of active captures.
  static Mutex& logMutex();
  static std::vector<ScopedSystemLogCapture*>& captures() REQUIRES(logMutex());
  std::vector<std::string> lines_ GUARDED_BY(logMutex());
};

}  // namespace platform
