#pragma once
// The process main loop: the main thread's queue of tasks, delayed tasks and repeating timers.
//
// Contract:
// - post() runs the task later on the main thread, never inside post(); tasks run in posting
//   order. Delayed tasks and timer ticks join them when due on Clock::current() as it was when
//   they were scheduled (see Clock.h for the manual clock).
// - run() sleeps until a task is posted or the next real-clock deadline, without polling.
// - The main thread is the first that binds the loop (bindToCurrentThread(), or run(),
//   runUntilIdle(), runUntil() on an unbound loop); later binds from other threads are ignored.
// Thread-safety: post, postDelayed, cancel, addRepeatingTimer, quit and isMainThread may be
// called from any thread; the running functions only on the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/task/Task.h"

namespace platform {

class TaskScheduler;

class MainLoop {
 public:
  static MainLoop& main();

  void bindToCurrentThread();
  bool isMainThread() const;

  void post(Task task);
  // Runs `task` once after `seconds`; returns an id for cancel().
  uint64_t postDelayed(double seconds, Task task);
  // Drops a delayed task or stops a timer (a tick not yet started included). False when there
  // was nothing left to drop.
  bool cancel(uint64_t id);
  // Runs `task` every `intervalSeconds`, the first time one interval from now.
  uint64_t addRepeatingTimer(double intervalSeconds, Task task);

  // Runs tasks until quit(); a quit() before run() makes the next run() return at once.
  void run();
  void quit();
  // Runs what is ready now, due delayed tasks included, and what those tasks post meanwhile;
  // returns the number of tasks run.
  size_t runUntilIdle();
  // Runs tasks until `condition()` holds (checked after each task and at least every
  // millisecond) or `realSecondsBound` of real time pass; returns condition().
  bool runUntil(const std::function<bool()>& condition, double realSecondsBound);

  // Drops every pending task and timer (tests, between cases).
  void discardPendingForTesting();

 private:
  MainLoop();
  void bindIfUnbound();

  const std::shared_ptr<TaskScheduler> scheduler_;
  std::atomic<std::thread::id> thread_{};
  std::atomic<bool> quitRequested_{false};
};

}  // namespace platform
