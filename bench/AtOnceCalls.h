#pragma once
// Shared by the at-once call benchmarks: a game script of many at-once calls, and the time a
// program takes per call, from the transcript line of the first answer to that of the last.
// Not thread-safe; one run at a time.

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AppLaunch.h"

namespace bench {

constexpr char kAtOnceOperation[] = "f_getCurrentLanguage";

inline void writeAtOnceScript(const std::string& path, int calls) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  for (int i = 0; i < calls; ++i) {
    std::fprintf(file, "{\"callAtOnce\": \"%s\", \"params\": {}}\n", kAtOnceOperation);
  }
  std::fclose(file);
}

// Runs `arguments` on a script of `calls` at-once calls; seconds per call after the first, or
// a negative number when the run failed or answered fewer calls.
inline double secondsPerAtOnceCall(const std::vector<std::string>& arguments, const std::string& fifo, int calls) {
  const std::string prefix = std::string("at-once ") + kAtOnceOperation + " ";
  Launch launch = launchToLine(arguments, fifo, prefix);
  if (launch.line.empty()) {
    finish(launch);
    return -1;
  }
  const auto first = std::chrono::steady_clock::now();
  auto last = first;
  int answered = 1;
  std::string line;
  for (int c = std::fgetc(launch.transcript); c != EOF && answered < calls; c = std::fgetc(launch.transcript)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (line.starts_with(prefix)) {
      ++answered;
      last = std::chrono::steady_clock::now();
    }
    line.clear();
  }
  const int status = finish(launch);
  if (status != 0 || answered < calls) return -1;
  return std::chrono::duration<double>(last - first).count() / (calls - 1);
}

}  // namespace bench
