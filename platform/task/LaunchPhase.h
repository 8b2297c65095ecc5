#pragma once
// The application's launch, for work that the launch does not need and that would slow it if
// it ran at the same time: opening libcurl and its thirty libraries holds the dynamic loader's
// locks for milliseconds, and every thread the launch creates meanwhile waits for them.
//
// Contract: waitUntilEnded() returns at once when no launch is in progress (a process that never
// launches an application, as most tests); between begin() and end() it blocks. end() is final
// for the process; a begin() after it does nothing.
// Thread-safety: every member may be called from any thread.

namespace platform {

class LaunchPhase {
 public:
  LaunchPhase() = delete;

  static void begin();
  static void end();
  static void waitUntilEnded();
};

}  // namespace platform
