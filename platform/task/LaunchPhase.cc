/*
 * Keeps one process-wide launch state under a mutex: waiters sleep only while it is kLaunching,
 * and kLaunched is never left again.
 */
#include "platform/task/LaunchPhase.h"

#include <condition_variable>

#include "platform/base/Mutex.h"

namespace platform {
namespace {

enum class Phase { kNotLaunched, kLaunching, kLaunched };

struct State {
  Mutex mutex;
  std::condition_variable ended;
  Phase phase GUARDED_BY(mutex) = Phase::kNotLaunched;
};

State& state() {
  // Allocated once and never deleted, so a thread still waiting during process exit does not touch
  // a destroyed mutex.
  static auto* const instance = new State();
  return *instance;
}

}  // namespace

void LaunchPhase::begin() {
  State& s = state();
  MutexLock lock(s.mutex);
  if (s.phase == Phase::kNotLaunched) s.phase = Phase::kLaunching;
}

void LaunchPhase::end() {
  State& s = state();
  {
    MutexLock lock(s.mutex);
    s.phase = Phase::kLaunched;
  }
  s.ended.notify_all();
}

void LaunchPhase::waitUntilEnded() {
  State& s = state();
  MutexLock lock(s.mutex);
  lock.wait(s.ended, [&s]() REQUIRES(s.mutex) { return s.phase != Phase::kLaunching; });
}

}  // namespace platform
