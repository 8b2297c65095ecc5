#include "platform/task/LaunchPhase.h"

#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

enum class Phase { kNotLaunched, kLaunching, kLaunched };

struct State {
  std::mutex mutex;
  std::condition_variable ended;
  Phase phase = Phase::kNotLaunched;  // guarded by mutex
};

State& state() {
  static auto* const instance = new State();
  return *instance;
}

}  // namespace

void LaunchPhase::begin() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.phase == Phase::kNotLaunched) s.phase = Phase::kLaunching;
}

void LaunchPhase::end() {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    s.phase = Phase::kLaunched;
  }
  s.ended.notify_all();
}

void LaunchPhase::waitUntilEnded() {
  State& s = state();
  std::unique_lock lock(s.mutex);
  s.ended.wait(lock, [&s] { return s.phase != Phase::kLaunching; });
}

}  // namespace platform
