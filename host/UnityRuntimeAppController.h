#pragma once
// The runtime's application controller as the host sees it: the application events the host's
// delegate forwards to the running game.
// Thread-safety: main thread only, like the events themselves.

#include "runtime/UnityRuntimeInterface.h"

namespace platform {
class Application;
}

class UnityRuntimeAppController {
 public:
  explicit UnityRuntimeAppController(const UnityRuntimeInterface* runtime) : runtime_(runtime) {}

  void applicationWillResignActive(platform::Application& application);
  void applicationDidEnterBackground(platform::Application& application);
  void applicationWillEnterForeground(platform::Application& application);
  void applicationDidBecomeActive(platform::Application& application);
  void applicationWillTerminate(platform::Application& application);

 private:
  const UnityRuntimeInterface* const runtime_;
};
