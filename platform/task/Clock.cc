/*
 * Supplies the time from the system clock or from an installed override, and lets blocking waits
 * time out by whichever is current. A wait on a manual clock cannot rely on real time passing, so
 * it registers itself in a shared list. Each new reading stored in a manual clock wakes the listed
 * waits, which then check their deadlines again.
 */
#include "platform/task/Clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/task/TaskScheduler.h"

namespace platform {
namespace {

std::atomic<Clock*> overrideClock{nullptr};

// Blocking waits with a ManualClock timeout, woken when a manual clock moves. Lock order: the
// registry's mutex, then a waiter's.
struct Waiter {
  Mutex* mutex;
  std::condition_variable* condition;
};

struct WaiterRegistry {
  Mutex mutex;
  // Points to objects on the stacks of waitWithTimeout() calls; each call erases its entry before
  // returning.
  std::vector<const Waiter*> waiters GUARDED_BY(mutex);
};

WaiterRegistry& waiterRegistry() {
  static NoDestructor<WaiterRegistry> instance;  // outlives every static destructor
  return *instance;
}

void wakeWaiters() {
  WaiterRegistry& r = waiterRegistry();
  MutexLock lock(r.mutex);
  for (const Waiter* waiter : r.waiters) {
    // Taking the waiter's mutex orders this after its check of the clock.
    { MutexLock waiterLock(*waiter->mutex); }
    // The registry's mutex is still held, so the waiter cannot unregister and let its condition go
    // away during this call.
    waiter->condition->notify_all();
  }
}

}  // namespace

Clock::~Clock() = default;

Clock& Clock::current() {
  Clock* clock = overrideClock.load();
  return clock ? *clock : RealClock::shared();
}

double RealClock::now() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

RealClock& RealClock::shared() {
  static NoDestructor<RealClock> clock;  // pending work may refer to it until exit
  return *clock;
}

ManualClock::ManualClock(double startSeconds) : now_(startSeconds) {}

ManualClock::~ManualClock() { TaskScheduler::discardWorkOf(*this); }

double ManualClock::now() const { return now_.load(); }

void ManualClock::advance(double seconds) { TaskScheduler::advance(*this, seconds); }

void ManualClock::setNow(double seconds) {
  // From a reading of 10, setNow(15) advances by 5, while setNow(8) just stores 8.
  if (seconds > now()) {
    advance(seconds - now());
  } else {
    setReading(seconds);
  }
}

void ManualClock::setReading(double seconds) {
  now_.store(seconds);
  wakeWaiters();
}

// Keeps the override it replaces, so nested scopes must end in reverse order to restore the right
// clock.
ScopedClockOverride::ScopedClockOverride(Clock& clock) : previous_(overrideClock.exchange(&clock)) {}

ScopedClockOverride::~ScopedClockOverride() { overrideClock.store(previous_); }

bool waitWithTimeout(Mutex& mutex, std::condition_variable& condition, double timeoutSeconds,
                     const std::function<bool()>& tryTake) {
  // A negative timeout waits without limit, so this branch returns only once tryTake succeeds.
  if (timeoutSeconds < 0) {
    MutexLock lock(mutex);
    lock.wait(condition, tryTake);
    return true;
  }
  const Clock& clock = Clock::current();
  if (dynamic_cast<const ManualClock*>(&clock) == nullptr) {
    // A steady clock keeps the limit unaffected by changes to the system time.
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(timeoutSeconds));
    MutexLock lock(mutex);
    return lock.waitUntil(condition, limit, tryTake);
  }
  const double deadline = clock.now() + timeoutSeconds;
  const Waiter waiter{&mutex, &condition};
  WaiterRegistry& r = waiterRegistry();
  {
    MutexLock lock(r.mutex);
    // Registering comes before the first check of the clock; a move between the two would
    // otherwise wake nobody.
    r.waiters.push_back(&waiter);
  }
  bool taken = false;
  {
    MutexLock lock(mutex);
    lock.wait(condition, [&] {
      // Trying first means a zero timeout still gets one attempt, and success at the deadline
      // counts.
      taken = tryTake();
      return taken || clock.now() >= deadline;
    });
  }
  // The caller's mutex is released by now, which keeps the lock order.
  MutexLock lock(r.mutex);
  r.waiters.erase(std::find(r.waiters.begin(), r.waiters.end(), &waiter));
  return taken;
}

}  // namespace platform
