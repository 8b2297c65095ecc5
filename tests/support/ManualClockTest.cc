#include "tests/support/ManualClockTest.h"

#include "platform/task/MainLoop.h"

ManualClockTest::ManualClockTest() { platform::MainLoop::main().bindToCurrentThread(); }

ManualClockTest::~ManualClockTest() { platform::MainLoop::main().discardPendingForTesting(); }
