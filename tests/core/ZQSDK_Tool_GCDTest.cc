#include "sdk/core/ZQSDK_Tool_GCD.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task/MainLoop.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"

namespace {

using platform::MainLoop;

class ZQSDK_Tool_GCDTest : public ManualClockTest {};

TEST_F(ZQSDK_Tool_GCDTest, ZeroDelayRunsOnTheNextTurnOfTheMainQueue) {
  bool ran = false;
  ZQSDK_Tool_GCD::addDelayTask(0, [&ran] { ran = MainLoop::main().isMainThread(); });
  EXPECT_FALSE(ran);
  MainLoop::main().runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST_F(ZQSDK_Tool_GCDTest, DelayedTaskRunsOnceTheDelayHasPassed) {
  int runs = 0;
  ZQSDK_Tool_GCD::addDelayTask(3.0f, [&runs] { ++runs; });
  clock_.advance(2.999);
  EXPECT_EQ(runs, 0);
  clock_.advance(0.001);
  EXPECT_EQ(runs, 1);
  clock_.advance(10);
  EXPECT_EQ(runs, 1);
}

TEST_F(ZQSDK_Tool_GCDTest, NegativeDelayMeansNow) {
  bool ran = false;
  ZQSDK_Tool_GCD::addDelayTask(-5.0f, [&ran] { ran = true; });
  MainLoop::main().runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST_F(ZQSDK_Tool_GCDTest, EmptyTasksDoNothing) {
  ZQSDK_Tool_GCD::addDelayTask(0, nullptr);
  ZQSDK_Tool_GCD::addTaskToMainQueue(nullptr);
  EXPECT_EQ(MainLoop::main().runUntilIdle(), 0u);
}

TEST_F(ZQSDK_Tool_GCDTest, MainQueueTaskRunsLaterOnTheMainThread) {
  std::vector<std::string> order;
  ZQSDK_Tool_GCD::addTaskToMainQueue([&order] {
    order.push_back(MainLoop::main().isMainThread() ? "main task" : "wrong thread");
  });
  order.push_back("after the call");
  MainLoop::main().runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"after the call", "main task"}));
}

TEST_F(ZQSDK_Tool_GCDTest, GlobalTaskThenMainTask) {
  std::atomic<bool> globalOffMain{false};
  std::atomic<bool> globalDone{false};
  bool mainSawGlobalDone = false;
  bool mainRan = false;
  ZQSDK_Tool_GCD::addAsyncTaskToGlobalQueue(
      [&] {
        globalOffMain = !MainLoop::main().isMainThread();
        globalDone = true;
      },
      [&] {
        mainSawGlobalDone = globalDone && MainLoop::main().isMainThread();
        mainRan = true;
      });
  ASSERT_TRUE(pumpUntil([&] { return mainRan; }));
  EXPECT_TRUE(globalOffMain);
  EXPECT_TRUE(mainSawGlobalDone);
}

TEST_F(ZQSDK_Tool_GCDTest, EitherTaskMayBeMissing) {
  std::atomic<bool> globalRan{false};
  bool mainRan = false;
  ZQSDK_Tool_GCD::addAsyncTaskToGlobalQueue(nullptr, [&mainRan] { mainRan = true; });
  ZQSDK_Tool_GCD::addAsyncTaskToGlobalQueue([&globalRan] { globalRan = true; }, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return mainRan && globalRan; }));
}

}  // namespace
