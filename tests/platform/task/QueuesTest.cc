/*
 * Checks the serial, global and main queues, the group and the semaphore against a manual clock,
 * so delayed work and timeouts come due when a test advances that clock. Work on other threads
 * reports through atomics, or through plain variables that the test thread reads after a sync or
 * after running the main loop itself. Tests that expect main queue work pump the loop, while tests
 * that block in a timed wait let a helper thread advance the clock for them.
 */
#include "platform/task/Queues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"

namespace platform {
namespace {

using QueuesTest = ManualClockTest;

TEST_F(QueuesTest, SerialQueueRunsTasksInOrderOnOneThreadOfItsOwn) {
  SerialQueue queue("test.serial");
  EXPECT_EQ(queue.label(), "test.serial");
  // Neither vector needs a lock: the queue's thread is the writer, and the test thread reads them
  // after sync() has returned.
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 100; ++i) {
    queue.async([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  queue.sync([] {});  // after every task queued before it
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  for (const auto& id : threads) EXPECT_EQ(id, threads.front());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST_F(QueuesTest, SyncFromTheQueuesOwnThreadRunsAtOnce) {
  SerialQueue queue("test.serial");
  std::vector<std::string> order;
  queue.sync([&] {
    // The queue's thread is busy with the outer task, so an inner sync that queued its task and
    // waited would deadlock. Running it in place puts "inner" before "outer".
    queue.sync([&] { order.push_back("inner"); });
    order.push_back("outer");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(QueuesTest, DestroyingASerialQueueFinishesQueuedTasksAndDropsDelayedOnes) {
  std::atomic<int> ran{0};
  {
    SerialQueue queue("test.serial");
    for (int i = 0; i < 10; ++i) queue.async([&] { ++ran; });
    // The clock stands still until the queue is gone, so this task is not yet due at destruction.
    // Had it run, the count would be 110 instead of 10.
    queue.asyncAfter(1, [&] { ran += 100; });
  }
  // Passes the deadline of 1 after the queue is destroyed, to show that the clock holds no
  // leftover task.
  clock_.advance(2);
  EXPECT_EQ(ran, 10);
}

TEST_F(QueuesTest, DelayedWorkOnSerialAndGlobalQueuesRunsWhenTheClockReachesIt) {
  SerialQueue queue("test.serial");
  std::atomic<bool> serialRan{false};
  std::atomic<bool> globalRan{false};
  queue.asyncAfter(1, [&] { serialRan = true; });
  globalQueue().asyncAfter(1, [&] { globalRan = true; });
  clock_.advance(0.9);
  EXPECT_FALSE(serialRan);
  EXPECT_FALSE(globalRan);
  clock_.advance(0.1);  // waits for both
  EXPECT_TRUE(serialRan);
  EXPECT_TRUE(globalRan);
}

TEST_F(QueuesTest, GlobalQueueRunsTasksConcurrently) {
  // Each task waits for the other: this finishes only with two threads at work.
  Semaphore first(0), second(0);
  std::atomic<int> done{0};
  globalQueue().async([&] {
    // Each task signals before it waits. With the two steps swapped, both would wait for a signal
    // that neither had sent.
    first.signal();
    if (second.wait()) ++done;
  });
  globalQueue().async([&] {
    second.signal();
    if (first.wait()) ++done;
  });
  EXPECT_TRUE(pumpUntil([&] { return done == 2; }));
}

TEST_F(QueuesTest, MainQueueRunsOnTheMainLoop) {
  bool onMain = false;
  bool delayedRan = false;
  globalQueue().async([&] { mainQueue().async([&] { onMain = MainLoop::main().isMainThread(); }); });
  mainQueue().asyncAfter(2, [&] { delayedRan = true; });
  EXPECT_TRUE(pumpUntil([&] { return onMain; }));
  // Pumping runs what is ready but leaves the manual clock alone, so the two seconds have not
  // passed. The later advance runs the task without another pump.
  EXPECT_FALSE(delayedRan);
  clock_.advance(2);
  EXPECT_TRUE(delayedRan);
}

TEST_F(QueuesTest, GroupNotifiesOnceEveryMemberHasLeft) {
  DispatchGroup group;
  std::atomic<int> finished{0};
  bool notified = false;
  int finishedWhenNotified = -1;
  for (int i = 0; i < 5; ++i) {
    // Entering happens here and not inside the task. Otherwise notify() could find the group empty
    // before a task had started, and fire too early.
    group.enter();
    globalQueue().async([&] {
      // Counting before leaving lets the notification see all 5, since the last leave() is what
      // releases it.
      ++finished;
      group.leave();
    });
  }
  group.notify(mainQueue(), [&] {
    notified = true;
    finishedWhenNotified = finished;
  });
  EXPECT_TRUE(pumpUntil([&] { return notified; }));
  EXPECT_EQ(finishedWhenNotified, 5);
  EXPECT_TRUE(group.wait(0));
}

TEST_F(QueuesTest, NotifyOnAnEmptyGroupQueuesAtOnce) {
  DispatchGroup group;
  bool notified = false;
  group.notify(mainQueue(), [&] { notified = true; });
  EXPECT_FALSE(notified);  // queued, not run inside notify()
  MainLoop::main().runUntilIdle();
  EXPECT_TRUE(notified);
}

TEST_F(QueuesTest, GroupWaitBlocksUntilEmptyOrTimeout) {
  DispatchGroup group;
  group.enter();
  EXPECT_FALSE(group.wait(0));
  globalQueue().async([&] { group.leave(); });
  EXPECT_TRUE(group.wait());
}

TEST_F(QueuesTest, UnbalancedLeaveIsLoggedAndIgnored) {
  ScopedSystemLogCapture log;
  DispatchGroup group;
  group.leave();
  EXPECT_EQ(log.lines().size(), 1u);
  group.enter();
  // Shows that the stray leave did not push the count below zero. From -1, the enter would reach 0
  // and this wait would succeed.
  EXPECT_FALSE(group.wait(0));
  group.leave();
  EXPECT_TRUE(group.wait(0));
}

TEST_F(QueuesTest, SemaphoreCountsSignals) {
  // The count goes 1 to 0 with the first wait, so the second fails. Two signals raise it to 2,
  // which allows two more waits and refuses the third.
  Semaphore semaphore(1);
  EXPECT_TRUE(semaphore.wait(0));
  EXPECT_FALSE(semaphore.wait(0));
  semaphore.signal();
  semaphore.signal();
  EXPECT_TRUE(semaphore.wait(0));
  EXPECT_TRUE(semaphore.wait(0));
  EXPECT_FALSE(semaphore.wait(0));
}

TEST_F(QueuesTest, SemaphoreSignalFromAnotherThreadWakesAWaiter) {
  Semaphore semaphore(0);
  std::thread signaller([&] { semaphore.signal(); });
  EXPECT_TRUE(semaphore.wait());
  // A std::thread that is still joinable when destroyed ends the process, so the join is required.
  signaller.join();
}

// Keeps advancing the manual clock from another thread until `done`, so the test thread can
// block in a timed wait.
class ClockDriver {
 public:
  explicit ClockDriver(ManualClock& clock)
      : thread_([this, &clock] {
          while (!done_) clock.advance(1);
        }) {}
  // Stops the loop and joins, so the clock no longer moves once the driver's scope has ended and
  // the test can read a settled time.
  ~ClockDriver() {
    done_ = true;
    thread_.join();
  }

 private:
  // Declared before the thread because members are initialised in this order, and the thread reads
  // the flag as soon as it starts.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST_F(QueuesTest, SemaphoreWaitTimesOutOnTheManualClock) {
  Semaphore semaphore(0);
  const double start = clock_.now();
  {
    ClockDriver driver(clock_);
    EXPECT_FALSE(semaphore.wait(5));
  }
  // A lower bound, since the driver may take further steps of 1 between the timeout and its own
  // destruction.
  EXPECT_GE(clock_.now() - start, 5);
}

TEST_F(QueuesTest, SemaphoreWaitWithTimeoutTakesASignalBeforeTheDeadline) {
  Semaphore semaphore(0);
  const double start = clock_.now();
  SerialQueue queue("test.signaller");
  queue.asyncAfter(3, [&] { semaphore.signal(); });
  {
    ClockDriver driver(clock_);
    EXPECT_TRUE(semaphore.wait(10));
  }
  EXPECT_GE(clock_.now() - start, 3);
  // The wait above used up the one signal, so the count is back at zero.
  EXPECT_FALSE(semaphore.wait(0));
}

TEST_F(QueuesTest, GroupWaitTimesOutOnTheManualClock) {
  DispatchGroup group;
  group.enter();
  {
    ClockDriver driver(clock_);
    EXPECT_FALSE(group.wait(2));
  }
  group.leave();
}

}  // namespace
}  // namespace platform
