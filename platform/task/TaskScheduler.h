#pragma once
// The work list behind every queue of the platform (the main loop, serial queues, the global
// queue): ready tasks in posting order plus delayed tasks and repeating timers.
//
// Contract:
// - A delayed entry keeps the clock that was current when it was scheduled. Real-clock entries
//   join the ready tasks when due, in deadline order; waiting threads wake for them without
//   polling. ManualClock entries are run only by ManualClock::advance (see Clock.h).
// - A repeating entry re-arms one interval after the deadline it ran for; on the real clock,
//   ticks already missed are skipped.
// - After stop(), pending and newly posted work is dropped.
// Thread-safety: all members may be called from any thread; tasks run without the lock held.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/task/Clock.h"
#include "platform/task/Task.h"

namespace platform {

class TaskScheduler : public std::enable_shared_from_this<TaskScheduler> {
 public:
  // `waitForHandoff`: whether ManualClock::advance waits for work it hands to this scheduler
  // (not for the main loop, whose thread may be the one waiting).
  static std::shared_ptr<TaskScheduler> create(bool waitForHandoff);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  void post(Task task);
  // Schedules `task` after `delaySeconds` of the current clock, then every `repeatSeconds` when
  // that is positive. Returns an id for cancel(), unique in the process.
  uint64_t schedule(double delaySeconds, double repeatSeconds, Task task);
  // Drops the entry (a timer: all its future ticks, and a tick not yet started). False when
  // there was nothing left to drop.
  bool cancel(uint64_t id);

  // Runs one ready (or due) task on the calling thread; false when none is ready.
  bool runOne();
  // Runs tasks until `done()` holds, checking it after each task and, when `pollSeconds` is
  // given, at least that often; gives up when `limit` passes. Returns done(). Without
  // `pollSeconds`, done() is also checked under the lock and must be lock-free; whoever makes it
  // true calls wake().
  bool runUntil(const std::function<bool()>& done,
                std::optional<std::chrono::steady_clock::time_point> limit,
                std::optional<double> pollSeconds);
  // Serves this scheduler on the calling thread until stop() (the worker loop of a queue).
  void serve();
  // Makes this the scheduler the calling thread serves (advance runs its work inline).
  void adoptCurrentThread();
  bool servesCurrentThread() const;
  // Posts `task` and blocks until it has run or been dropped.
  void postAndWait(Task task);

  // Wakes the thread waiting in runUntil() to check its condition again.
  void wake();
  void stop();
  void discardAll();

  // ManualClock support.
  static void advance(ManualClock& clock, double target);
  static void discardWorkOf(const Clock& clock);

 private:
  struct Key {
    double deadline;
    uint64_t sequence;
    bool operator<(const Key& other) const {
      return deadline != other.deadline ? deadline < other.deadline : sequence < other.sequence;
    }
  };
  struct Delayed {
    uint64_t id;
    const Clock* clock;
    bool manual;           // on a ManualClock: run only by advance()
    double repeatSeconds;  // 0 for a one-shot entry
    double origin;         // first deadline; tick n is due at origin + n * repeatSeconds
    uint64_t ticks;
    std::shared_ptr<Task> task;
  };
  class Handoff;
  struct Ready {
    uint64_t id;
    std::shared_ptr<Task> task;
    std::shared_ptr<Handoff> handoff;  // signalled when this entry is run or dropped
    Ready(uint64_t id, std::shared_ptr<Task> task, std::shared_ptr<Handoff> handoff = nullptr);
    Ready(Ready&&) noexcept;
    Ready& operator=(Ready&&) noexcept;
    ~Ready();
  };

  explicit TaskScheduler(bool waitForHandoff);
  void enqueue(Ready ready);
  // Moves due real-clock entries to the ready list.
  void promoteDueLocked() REQUIRES(mutex_);
  std::optional<std::chrono::steady_clock::time_point> nextRealWakeLocked() const
      REQUIRES(mutex_);
  // Waits (mutex_ held through `lock`) until work is ready, stop(), `wakeUp()` or `limit`.
  void waitLocked(MutexLock& lock, const std::function<bool()>& wakeUp,
                  std::optional<std::chrono::steady_clock::time_point> limit) REQUIRES(mutex_);
  std::optional<Key> earliestOf(const Clock& clock) const;
  // Takes the entry out (re-arming a timer) and returns its id and task.
  std::optional<std::pair<uint64_t, std::shared_ptr<Task>>> extract(const Key& key);
  // Runs work taken by advance() on this scheduler's thread: inline when that is the calling
  // thread, else handed over (and waited for when waitForHandoff_).
  void runHandedOver(uint64_t id, std::shared_ptr<Task> task);

  const bool waitForHandoff_;
  mutable Mutex mutex_;
  std::condition_variable changed_;
  std::deque<Ready> ready_ GUARDED_BY(mutex_);
  std::map<Key, Delayed> delayed_ GUARDED_BY(mutex_);
  bool stopped_ GUARDED_BY(mutex_) = false;
};

}  // namespace platform
