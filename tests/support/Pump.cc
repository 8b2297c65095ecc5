#include "tests/support/Pump.h"

#include "platform/task/MainLoop.h"

bool pumpUntil(const std::function<bool()>& condition, double realSecondsBound) {
  return platform::MainLoop::main().runUntil(condition, realSecondsBound);
}
