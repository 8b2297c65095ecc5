#include "host/ZQSDK_ProcessArguments.h"

#include <atomic>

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
