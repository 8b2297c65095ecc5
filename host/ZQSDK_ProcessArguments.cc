/*
 * Keeps the argument count and vector in two atomics and matches address text against the vector.
 */
#include "host/ZQSDK_ProcessArguments.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> gArgc{0};
std::atomic<char**> gArgv{nullptr};
}  // namespace

void ZQSDK_ProcessArguments::set(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
}

int ZQSDK_ProcessArguments::argc() { return gArgc; }

char** ZQSDK_ProcessArguments::argv() { return gArgv; }

char** ZQSDK_ProcessArguments::vectorFromText(const std::string& text) {
  void* pointer = nullptr;
  if (std::sscanf(text.c_str(), "%p", &pointer) != 1 || pointer == nullptr) return nullptr;
  char** const own = gArgv;
  // The parsed pointer is compared but never dereferenced. Before set() runs gArgv is null, so no
  // text can match.
  return static_cast<char**>(pointer) == own ? own : nullptr;
}
