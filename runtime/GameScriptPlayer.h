#pragma once
// Plays a checked game script on the game's own thread, the way a game would drive the host:
// calls through the bridge's two entries, waits for messages, lets time pass, asks the device
// for events.
//
// Contract:
// - start() begins on a thread of its own (once: later calls, and calls after stop(), do nothing); the host table's functions take the work to the
//   host's main thread. When the script ends the runtime's `ended` callback runs on that thread
//   (the game quits); a "terminate" event ends the script too.
// - A waitFor that times out reports "game script line N: no message of type T within S s" and
//   ends the process with code 3 through the host.
// - A device event the host refuses is logged and the script goes on.
// - stop() makes a running step give up (waits end early) and joins the thread; no host function
//   is called after stop() returns. It must not be called on the player's own thread.
// Thread-safety: start and stop on one thread (the host's main thread); the rest is internal.

#include <atomic>
#include <functional>
#include <thread>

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
  ~GameScriptPlayer();
  GameScriptPlayer(const GameScriptPlayer&) = delete;
  GameScriptPlayer& operator=(const GameScriptPlayer&) = delete;

  void start();
  void stop();

 private:
  void play();
  // False when the script ends at this step.
  bool run(const GameScriptStep& step);
  void call(const GameScriptStep& step);
  // The step's parameters with their references to earlier answers filled in.
  JsonValue resolved(const GameScriptStep& step);

  const GameScript script_;
  const UnityHostTable* const host_;
  GameInbox& inbox_;
  Transcript& transcript_;
  const std::function<void()> ended_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace runtime
