#include "platform/task/MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/task/Clock.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"

namespace platform {
namespace {

using MainLoopTest = ManualClockTest;

TEST_F(MainLoopTest, RunsPostedTasksLaterInPostingOrder) {
  std::vector<int> order;
  bool posting = true;
  bool ranInsidePost = false;
  for (int i = 0; i < 3; ++i) {
    MainLoop::main().post([&, i] {
      ranInsidePost = ranInsidePost || posting;
      order.push_back(i);
      if (i == 0) MainLoop::main().post([&] { order.push_back(3); });
    });
  }
  posting = false;
  EXPECT_EQ(MainLoop::main().runUntilIdle(), 4u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(ranInsidePost);
  EXPECT_EQ(MainLoop::main().runUntilIdle(), 0u);
}

TEST_F(MainLoopTest, TasksPostedFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 100;
  std::vector<std::vector<int>> seen(kThreads);
  int count = 0;
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        MainLoop::main().post([&, t, i] {
          allOnMain = allOnMain && MainLoop::main().isMainThread();
          seen[t].push_back(i);
          ++count;
        });
      }
    });
  }
  EXPECT_TRUE(pumpUntil([&] { return count == kThreads * kPerThread; }));
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(allOnMain);
  for (const auto& perThread : seen) {
    ASSERT_EQ(perThread.size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
  }
}

TEST_F(MainLoopTest, IsMainThreadOnlyOnTheBoundThread) {
  EXPECT_TRUE(MainLoop::main().isMainThread());
  bool onOther = true;
  std::thread([&] {
    MainLoop::main().bindToCurrentThread();  // ignored: the loop is bound already
    onOther = MainLoop::main().isMainThread();
  }).join();
  EXPECT_FALSE(onOther);
  EXPECT_TRUE(MainLoop::main().isMainThread());
}

TEST_F(MainLoopTest, DelayedTasksRunInDeadlineOrderAtTheirDeadlines) {
  const double start = clock_.now();
  std::vector<std::pair<std::string, double>> runs;
  auto record = [&](std::string name) {
    return [&, name] { runs.emplace_back(name, clock_.now() - start); };
  };
  MainLoop::main().postDelayed(3, record("c"));
  MainLoop::main().postDelayed(1, record("a"));
  MainLoop::main().postDelayed(2, record("b1"));
  MainLoop::main().postDelayed(2, record("b2"));

  clock_.advance(1.5);
  EXPECT_EQ(runs.size(), 1u);
  clock_.advance(1.5);
  const std::vector<std::pair<std::string, double>> expected{
      {"a", 1}, {"b1", 2}, {"b2", 2}, {"c", 3}};
  EXPECT_EQ(runs, expected);
}

TEST_F(MainLoopTest, AdvanceRunsTasksPostedByDueTasksBeforeLaterDeadlines) {
  std::vector<std::string> order;
  MainLoop::main().postDelayed(1, [&] {
    order.push_back("first");
    MainLoop::main().post([&] { order.push_back("follow-up"); });
  });
  MainLoop::main().postDelayed(2, [&] { order.push_back("second"); });
  clock_.advance(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "follow-up", "second"}));
}

TEST_F(MainLoopTest, ZeroDelayRunsWithPostedTasksInOrder) {
  std::vector<int> order;
  MainLoop::main().post([&] { order.push_back(1); });
  MainLoop::main().postDelayed(0, [&] { order.push_back(2); });
  MainLoop::main().post([&] { order.push_back(3); });
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainLoopTest, CancelDropsPendingWorkOnly) {
  int ran = 0;
  const uint64_t delayed = MainLoop::main().postDelayed(1, [&] { ++ran; });
  const uint64_t immediate = MainLoop::main().postDelayed(0, [&] { ++ran; });
  const uint64_t kept = MainLoop::main().postDelayed(2, [&] { ran += 10; });
  EXPECT_TRUE(MainLoop::main().cancel(delayed));
  EXPECT_TRUE(MainLoop::main().cancel(immediate));
  clock_.advance(5);
  EXPECT_EQ(ran, 10);
  EXPECT_FALSE(MainLoop::main().cancel(delayed));
  EXPECT_FALSE(MainLoop::main().cancel(kept));
  EXPECT_FALSE(MainLoop::main().cancel(0));
}

TEST_F(MainLoopTest, RepeatingTimerTicksOncePerIntervalInOrder) {
  const double start = clock_.now();
  std::vector<double> ticks;
  MainLoop::main().addRepeatingTimer(1, [&] { ticks.push_back(clock_.now() - start); });
  clock_.advance(600);
  ASSERT_EQ(ticks.size(), 600u);
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<double>(i + 1));
}

TEST_F(MainLoopTest, FractionalTimerIntervalsDoNotLoseTicksToRounding) {
  int ticks = 0;
  MainLoop::main().addRepeatingTimer(0.1, [&] { ++ticks; });
  for (int step = 0; step < 60; ++step) clock_.advance(1);
  EXPECT_EQ(ticks, 600);
}

TEST_F(MainLoopTest, TimersInterleaveWithDelayedTasks) {
  std::vector<std::string> order;
  MainLoop::main().addRepeatingTimer(1, [&] { order.push_back("tick"); });
  MainLoop::main().postDelayed(2.5, [&] { order.push_back("delayed"); });
  clock_.advance(3);
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "delayed", "tick"}));
}

TEST_F(MainLoopTest, CancellingATimerStopsIt) {
  int ticks = 0;
  uint64_t timer = 0;
  timer = MainLoop::main().addRepeatingTimer(1, [&] {
    if (++ticks == 3) MainLoop::main().cancel(timer);
  });
  clock_.advance(10);
  EXPECT_EQ(ticks, 3);

  int other = 0;
  const uint64_t second = MainLoop::main().addRepeatingTimer(1, [&] { ++other; });
  clock_.advance(2);
  EXPECT_TRUE(MainLoop::main().cancel(second));
  clock_.advance(5);
  EXPECT_EQ(other, 2);
}

TEST_F(MainLoopTest, AdvanceOffTheMainThreadPostsDueMainLoopWork) {
  bool ran = false;
  MainLoop::main().postDelayed(1, [&] { ran = true; });
  std::thread([&] { clock_.advance(1); }).join();
  EXPECT_FALSE(ran);
  EXPECT_EQ(MainLoop::main().runUntilIdle(), 1u);
  EXPECT_TRUE(ran);
}

TEST_F(MainLoopTest, RunReturnsAfterQuitFromAnotherThread) {
  std::atomic<bool> ranBeforeQuit{false};
  std::thread poster([&] {
    MainLoop::main().post([&] { ranBeforeQuit = true; });
    MainLoop::main().quit();
  });
  MainLoop::main().run();
  poster.join();
  MainLoop::main().runUntilIdle();
  EXPECT_TRUE(ranBeforeQuit);
}

TEST_F(MainLoopTest, QuitBeforeRunReturnsAtOnceOnce) {
  MainLoop::main().quit();
  MainLoop::main().run();
  bool ran = false;
  MainLoop::main().post([&] {
    ran = true;
    MainLoop::main().quit();
  });
  MainLoop::main().run();
  EXPECT_TRUE(ran);
}

TEST_F(MainLoopTest, PumpUntilGivesUpAfterItsBound) {
  EXPECT_FALSE(pumpUntil([] { return false; }, 0.01));
  std::atomic<bool> flag{false};
  std::thread setter([&] { flag = true; });  // changes the condition without posting
  EXPECT_TRUE(pumpUntil([&] { return flag.load(); }));
  setter.join();
}

// The app runs on the real clock: the loop must sleep until the deadline, then run the task.
TEST(MainLoopRealClockTest, DelayedTaskAndTimerRunOnRealTime) {
  MainLoop::main().bindToCurrentThread();
  const auto start = std::chrono::steady_clock::now();
  int ticks = 0;
  const uint64_t timer = MainLoop::main().addRepeatingTimer(0.001, [&] { ++ticks; });
  MainLoop::main().postDelayed(0.005, [] { MainLoop::main().quit(); });
  MainLoop::main().run();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
  EXPECT_GE(ticks, 1);
  EXPECT_TRUE(MainLoop::main().cancel(timer));
}

}  // namespace
}  // namespace platform
