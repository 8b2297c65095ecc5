#pragma once
// Vibration and haptics of the simulated device: an impact generator and the system sounds
// (the vibrate alert among them). Nothing is felt; every impact and every play or disposal of a
// sound is recorded, so tests can see what the device would have done.
//
// Contract:
// - One play of a system sound lasts kSystemSoundSeconds of Clock::current() time; when it
//   ends, the completion registered for that sound at that moment (if any) runs on the main loop.
// - One completion per sound: adding again replaces it.
// Thread-safety: every function is safe to call from any thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

enum class ImpactStyle { kLight = 0, kMedium = 1, kHeavy = 2 };

class ImpactFeedbackGenerator {
 public:
  explicit ImpactFeedbackGenerator(ImpactStyle style) : style_(style) {}
  void prepare();
  void impactOccurred();

 private:
  ImpactStyle style_;
};

using SystemSoundId = uint32_t;
inline constexpr SystemSoundId kSystemSoundVibrate = 4095;
inline constexpr double kSystemSoundSeconds = 0.4;

void playSystemSound(SystemSoundId id);
void addSystemSoundCompletion(SystemSoundId id, std::function<void()> completion);
void removeSystemSoundCompletion(SystemSoundId id);
void disposeSystemSound(SystemSoundId id);

struct HapticEvent {
  enum class Kind { kImpactPrepared, kImpact, kSoundPlayed, kSoundDisposed };
  Kind kind;
  uint32_t code;  // the impact style's number, or the sound id
  double time;    // Clock::current().now() when it happened
  bool operator==(const HapticEvent&) const = default;
};

// What happened so far, in order.
std::vector<HapticEvent> hapticEventsForTesting();
// Forgets the events and every registered completion (plays still under way then end quietly).
void resetHapticsForTesting();

}  // namespace platform
