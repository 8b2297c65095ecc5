#pragma once
// The host table handed to the Unity runtime when it starts: what the game side may do in the
// host. Class operations are found by name in platform::Runtime; device events become the
// shared application's lifecycle events, URL openings, device tokens and notification taps.
//
// Contract:
// - Work runs on the main thread: a call from another thread waits until the main loop has run
//   it (the main loop must be running); a call on the main thread runs at once.
// - "terminate" quits the main loop, after which the application terminates in order.
// - Frames are main-loop tasks, delayed ones on platform::Clock::current().
// Thread-safety: the table's functions may be called from any thread.

#include "runtime/UnityRuntimeInterface.h"

class UnityRuntimeHost {
 public:
  UnityRuntimeHost() = delete;

  // The table; it lives for the process.
  static const UnityHostTable* table();
};
