#pragma once
// Time as the app sees it. Every delay, timer and timeout of the platform reads
// Clock::current(): the real clock in production, a ManualClock in tests.
//
// Contract:
// - now() is Unix time in seconds.
// - Delayed work remembers the clock that was current when it was scheduled. Work on the real
//   clock runs when real time reaches its deadline; work on a ManualClock runs only when that
//   clock is advanced past its deadline.
// Thread-safety: now() may be called from any thread. Install overrides from one thread (tests:
// the test thread); ManualClock::advance is meant to be called from one thread at a time.

#include <atomic>
#include <condition_variable>
#include <functional>

#include "platform/base/Mutex.h"

namespace platform {

class Clock {
 public:
  virtual ~Clock();
  virtual double now() const = 0;

  // The process clock: the innermost ScopedClockOverride's, else the real clock.
  static Clock& current();
};

class RealClock : public Clock {
 public:
  double now() const override;
  static RealClock& shared();
};

// A clock that moves only when told to.
//
// advance(seconds) runs every delayed task and timer tick of this clock that falls due within
// the step, in deadline order (ties in scheduling order), the clock reading each deadline while
// its work runs. Each runs on its own queue: work of the queue the calling thread serves (the
// main loop when called on the main thread) runs inline, and that queue's ready tasks run
// between steps as a running loop would run them; serial and global queue work is handed to its
// queue and advance waits until it has run; main-loop work is posted when advance is called off
// the main thread. Destroying the clock drops the work still pending on it.
class ManualClock : public Clock {
 public:
  static constexpr double kDefaultStart = 1700000000;  // 2023-11-14 22:13:20 UTC

  explicit ManualClock(double startSeconds = kDefaultStart);
  ~ManualClock() override;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  double now() const override;
  void advance(double seconds);  // negative steps are ignored
  // Moving forward is advance(); moving back only sets the reading.
  void setNow(double seconds);

 private:
  friend class TaskScheduler;
  void setReading(double seconds);

  std::atomic<double> now_;
};

// Makes `clock` the process clock for its lifetime; restores the previous one after.
class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(Clock& clock);
  ~ScopedClockOverride();
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

 private:
  Clock* previous_;
};

// Waits on `condition` (guarded by `mutex`, which the caller must not hold) until `tryTake()`
// returns true or `timeoutSeconds` pass on the current clock; a negative timeout never expires.
// tryTake() runs under `mutex` and claims what it waits for, so a true result is never lost to
// a competing waiter. A ManualClock timeout expires when the clock is advanced past it.
// Returns tryTake()'s last result.
bool waitWithTimeout(Mutex& mutex, std::condition_variable& condition, double timeoutSeconds,
                     const std::function<bool()>& tryTake) EXCLUDES(mutex);

}  // namespace platform
