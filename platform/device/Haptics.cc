/*
 * Records haptic calls as timed events and simulates the length of a system sound.
 * playSystemSound() logs the play and posts endPlay() to the main loop, which looks up and runs
 * the completion registered by then. Events and completions sit in one process-wide state under
 * one mutex.
 */
#include "platform/device/Haptics.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"

namespace platform {
namespace {

struct HapticsState {
  Mutex mutex;
  std::map<SystemSoundId, std::function<void()>> completions GUARDED_BY(mutex);
  std::vector<HapticEvent> events GUARDED_BY(mutex);
};

HapticsState& state() {
  static NoDestructor<HapticsState> instance;  // lives for the process
  return *instance;
}

void record(HapticEvent::Kind kind, uint32_t code) {
  HapticsState& s = state();
  // Read before the lock is taken, so the clock is not called while the mutex is held.
  const double now = Clock::current().now();
  MutexLock lock(s.mutex);
  s.events.push_back({kind, code, now});
}

void endPlay(SystemSoundId id) {
  std::function<void()> completion;
  {
    HapticsState& s = state();
    MutexLock lock(s.mutex);
    // Looked up when the play ends: for a play at 10.0, a completion added at 10.3 still runs at
    // about 10.4, and one removed before then does not.
    auto it = s.completions.find(id);
    if (it == s.completions.end()) return;
    // Copied rather than moved, so the registration serves later plays too.
    completion = it->second;  // run outside the lock: it usually plays the sound again
  }
  completion();
}

}  // namespace

void ImpactFeedbackGenerator::prepare() {
  record(HapticEvent::Kind::kImpactPrepared, static_cast<uint32_t>(style_));
}

void ImpactFeedbackGenerator::impactOccurred() {
  record(HapticEvent::Kind::kImpact, static_cast<uint32_t>(style_));
}

void playSystemSound(SystemSoundId id) {
  record(HapticEvent::Kind::kSoundPlayed, id);
  MainLoop::main().postDelayed(kSystemSoundSeconds, [id] { endPlay(id); });
}

void addSystemSoundCompletion(SystemSoundId id, std::function<void()> completion) {
  HapticsState& s = state();
  MutexLock lock(s.mutex);
  s.completions[id] = std::move(completion);
}

void removeSystemSoundCompletion(SystemSoundId id) {
  HapticsState& s = state();
  MutexLock lock(s.mutex);
  s.completions.erase(id);
}

void disposeSystemSound(SystemSoundId id) { record(HapticEvent::Kind::kSoundDisposed, id); }

std::vector<HapticEvent> hapticEventsForTesting() {
  HapticsState& s = state();
  MutexLock lock(s.mutex);
  return s.events;
}

void resetHapticsForTesting() {
  HapticsState& s = state();
  MutexLock lock(s.mutex);
  s.events.clear();
  s.completions.clear();
}

}  // namespace platform
