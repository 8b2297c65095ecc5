#pragma once
// Fixture for tests that involve time: the main loop is bound to the test thread and the
// process clock is a ManualClock (`clock_`) that the test advances. Work left on the main loop
// is dropped at the end, so no case sees another's tasks.

#include <gtest/gtest.h>

#include "platform/task/Clock.h"

class ManualClockTest : public ::testing::Test {
 protected:
  ManualClockTest();
  ~ManualClockTest() override;

  platform::ManualClock clock_;

 private:
  platform::ScopedClockOverride override_{clock_};
};
