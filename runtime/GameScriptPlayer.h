#pragma once
// Plays a checked game script on the host's main thread, one step per frame, the way a game
// drives the host from its frame loop: calls through the bridge's two entries, waits for
// messages, lets time pass, asks the device for events.
//
// Contract:
// - start() schedules the first step (once: later calls, and calls after stop(), do nothing).
//   Each step runs in a frame of its own that the host table's scheduleFrame gives; a wait
//   is a frame scheduled that much later, a waitFor ends in the frame after its message
//   arrived or in the frame of its time-out. When the script ends the runtime's `ended`
//   callback runs in the last frame (the game quits); a "terminate" event ends the script too.
// - A waitFor that times out reports "game script line N: no message of type T within S s" and
//   ends the process with code 3 through the host.
// - A device event the host refuses is logged and the script goes on.
// - stop() ends the script: no step runs and no host function is called after it returns.
// Thread-safety: start, stop and the frames run on the host's main thread; messageArrived may
// be called from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "runtime/GameInbox.h"
#include "runtime/GameScript.h"
#include "runtime/Transcript.h"
#include "runtime/UnityRuntimeInterface.h"

namespace runtime {

class GameScriptPlayer {
 public:
  // Everything given must outlive the player.
  GameScriptPlayer(GameScript script, const UnityHostTable* host, GameInbox& inbox,
                   Transcript& transcript, std::function<void()> ended);
  GameScriptPlayer(const GameScriptPlayer&) = delete;
  GameScriptPlayer& operator=(const GameScriptPlayer&) = delete;

  void start();
  void stop();
  // The game got a message (already in the inbox): a waitFor may end.
  void messageArrived();

 private:
  enum class State { kNotStarted, kStepping, kWaiting, kWaitingForMessage, kEnded };
  // Frame tickets: the next step, a message wake-up; a wait's own time-out ticket is larger.
  static constexpr uint64_t kStepTicket = 0;
  static constexpr uint64_t kMessageTicket = 1;

  static void onFrame(void* player, uint64_t ticket);
  void frame(uint64_t ticket);
  void scheduleFrame(double delaySeconds, uint64_t ticket);
  void runStep();
  // The current step is done: the next one runs in the next frame.
  void nextStep();
  void armMessageWake();
  void waitTimedOut();
  void call(const GameScriptStep& step);
  void event(const GameScriptStep& step);
  // The step's parameters with their references to earlier answers filled in.
  JsonValue resolved(const GameScriptStep& step);

  const GameScript script_;
  const UnityHostTable* const host_;
  GameInbox& inbox_;
  Transcript& transcript_;
  const std::function<void()> ended_;
  // Main thread only.
  State state_ = State::kNotStarted;
  size_t next_ = 0;            // the step running or waiting
  uint64_t waitTicket_ = kMessageTicket;  // the current wait's time-out ticket
  // A waitFor is waiting; messageArrived schedules a wake-up only then.
  std::mutex wakeMutex_;
  bool wakeOnMessage_ = false;  // guarded by wakeMutex_
  bool stopped_ = false;        // guarded by wakeMutex_
};

}  // namespace runtime
