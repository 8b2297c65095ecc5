#include "platform/task/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "tests/support/ManualClockTest.h"

namespace platform {
namespace {

TEST(ClockTest, RealClockReadsUnixTime) {
  const double now = Clock::current().now();
  EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_EQ(&Clock::current(), &RealClock::shared());
}

TEST(ClockTest, OverridesNestAndRestore) {
  ManualClock outer(100);
  ManualClock inner(200);
  {
    ScopedClockOverride first(outer);
    EXPECT_EQ(Clock::current().now(), 100);
    {
      ScopedClockOverride second(inner);
      EXPECT_EQ(Clock::current().now(), 200);
    }
    EXPECT_EQ(&Clock::current(), &outer);
  }
  EXPECT_EQ(&Clock::current(), &RealClock::shared());
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
  ManualClock clock(1000);
  clock.advance(2.5);
  EXPECT_EQ(clock.now(), 1002.5);
  clock.advance(-10);
  EXPECT_EQ(clock.now(), 1002.5);
  clock.setNow(900);
  EXPECT_EQ(clock.now(), 900);
  clock.setNow(950);
  EXPECT_EQ(clock.now(), 950);
}

using ManualClockAdvanceTest = ManualClockTest;

TEST_F(ManualClockAdvanceTest, RunsDueWorkOfEveryQueueInDeadlineOrderOnItsOwnThread) {
  SerialQueue serial("test.serial");
  const double start = clock_.now();
  std::mutex mutex;
  struct Run {
    std::string what;
    double reading;
    std::thread::id thread;
  };
  std::vector<Run> runs;
  auto record = [&](std::string what) {
    return [&, what] {
      std::lock_guard lock(mutex);
      runs.push_back({what, Clock::current().now() - start, std::this_thread::get_id()});
    };
  };
  globalQueue().asyncAfter(3, record("global"));
  MainLoop::main().postDelayed(2, record("main"));
  serial.asyncAfter(1, record("serial"));
  serial.asyncAfter(4, record("late"));

  clock_.advance(3);

  std::lock_guard lock(mutex);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].what, "serial");
  EXPECT_EQ(runs[0].reading, 1);
  EXPECT_NE(runs[0].thread, std::this_thread::get_id());
  EXPECT_EQ(runs[1].what, "main");
  EXPECT_EQ(runs[1].reading, 2);
  EXPECT_EQ(runs[1].thread, std::this_thread::get_id());
  EXPECT_EQ(runs[2].what, "global");
  EXPECT_EQ(runs[2].reading, 3);
  EXPECT_NE(runs[2].thread, std::this_thread::get_id());
  EXPECT_EQ(clock_.now() - start, 3);
}

TEST_F(ManualClockAdvanceTest, SetNowForwardRunsDueWork) {
  bool ran = false;
  MainLoop::main().postDelayed(5, [&] { ran = true; });
  clock_.setNow(clock_.now() + 5);
  EXPECT_TRUE(ran);
}

TEST_F(ManualClockAdvanceTest, DestroyedClockDropsItsPendingWork) {
  std::atomic<bool> ran{false};
  SerialQueue serial("test.serial");
  {
    ManualClock scoped;
    ScopedClockOverride override(scoped);
    serial.asyncAfter(1, [&] { ran = true; });
  }
  clock_.advance(10);
  serial.sync([] {});
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
