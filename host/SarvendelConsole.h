#pragma once
// The console the app was started from. The SDK's log-file set-up moves the standard output
// and error onto its log file when they are no terminal; what the person running the app must
// see (a malformed game script, a time-out) goes to the standard error kept here at start.
// Thread-safety: keepStandardError() once at start, before other threads; report() from any
// thread, whole lines never interleave (one write each).

#include <string_view>

class SarvendelConsole {
 public:
  SarvendelConsole() = delete;

  // Keeps a duplicate of the current standard error; later calls change nothing.
  static void keepStandardError();
  // Writes `line` and a line feed to the kept standard error (the current one before a keep).
  static void report(std::string_view line);
};
