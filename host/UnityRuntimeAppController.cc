#include "host/UnityRuntimeAppController.h"

// The runtime's controller follows the one shared application, so the argument only states
// which application the event is about.

void UnityRuntimeAppController::applicationWillResignActive(platform::Application&) {
  runtime_->applicationEvent(kUnityApplicationWillResignActive);
}

void UnityRuntimeAppController::applicationDidEnterBackground(platform::Application&) {
  runtime_->applicationEvent(kUnityApplicationDidEnterBackground);
}

void UnityRuntimeAppController::applicationWillEnterForeground(platform::Application&) {
  runtime_->applicationEvent(kUnityApplicationWillEnterForeground);
}

void UnityRuntimeAppController::applicationDidBecomeActive(platform::Application&) {
  runtime_->applicationEvent(kUnityApplicationDidBecomeActive);
}

void UnityRuntimeAppController::applicationWillTerminate(platform::Application&) {
  runtime_->applicationEvent(kUnityApplicationWillTerminate);
}
