#include "platform/task/Clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/task/TaskScheduler.h"

namespace platform {
namespace {

std::atomic<Clock*> overrideClock{nullptr};

// Blocking waits with a ManualClock timeout, woken when a manual clock moves. Lock order: the
// registry's mutex, then a waiter's.
struct Waiter {
  std::mutex* mutex;
  std::condition_variable* condition;
};

struct WaiterRegistry {
  std::mutex mutex;
  std::vector<const Waiter*> waiters;
};

WaiterRegistry& waiterRegistry() {
  static NoDestructor<WaiterRegistry> instance;  // outlives every static destructor
  return *instance;
}

void wakeWaiters() {
  WaiterRegistry& r = waiterRegistry();
  std::lock_guard lock(r.mutex);
  for (const Waiter* waiter : r.waiters) {
    // Taking the waiter's mutex orders this after its check of the clock.
    { std::lock_guard waiterLock(*waiter->mutex); }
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

ScopedClockOverride::ScopedClockOverride(Clock& clock) : previous_(overrideClock.exchange(&clock)) {}

ScopedClockOverride::~ScopedClockOverride() { overrideClock.store(previous_); }

bool waitWithTimeout(std::mutex& mutex, std::condition_variable& condition, double timeoutSeconds,
                     const std::function<bool()>& tryTake) {
  if (timeoutSeconds < 0) {
    std::unique_lock lock(mutex);
    condition.wait(lock, tryTake);
    return true;
  }
  const Clock& clock = Clock::current();
  if (dynamic_cast<const ManualClock*>(&clock) == nullptr) {
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(timeoutSeconds));
    std::unique_lock lock(mutex);
    return condition.wait_until(lock, limit, tryTake);
  }
  const double deadline = clock.now() + timeoutSeconds;
  const Waiter waiter{&mutex, &condition};
  WaiterRegistry& r = waiterRegistry();
  {
    std::lock_guard lock(r.mutex);
    r.waiters.push_back(&waiter);
  }
  bool taken = false;
  {
    std::unique_lock lock(mutex);
    condition.wait(lock, [&] {
      taken = tryTake();
      return taken || clock.now() >= deadline;
    });
  }
  std::lock_guard lock(r.mutex);
  r.waiters.erase(std::find(r.waiters.begin(), r.waiters.end(), &waiter));
  return taken;
}

}  // namespace platform
