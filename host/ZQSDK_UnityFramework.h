#pragma once
// Loads the Unity runtime library from the app bundle, starts it inside the host process, shows
// its window and delivers text messages to its game objects.
//
// Contract:
// - A process-lifetime singleton (ShareInstance). initUnity() starts the runtime at most once:
//   it does nothing while unityIsInitialized(). A bundle that does not load or lacks the
//   runtime's instance leaves ufw() empty; later sends and forwards then reach nothing.
// - sendMesToUnityWithUnObj() hands the three texts to the runtime as UTF-8 at once, on the
//   calling thread; without a runtime the message is dropped.
// - The runtime reaches back into the host only through the host table the loader hands it at
//   start: class operations by name (platform::Runtime), device events, its window, the log.
// Thread-safety: initUnity, showUnityView, showNativeViewWithWindow and unityDidUnload belong to
// the main thread; ufw, unityIsInitialized and sendMesToUnityWithUnObj may be called from any
// thread (ufw is guarded by a mutex).

#include <memory>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "runtime/UnityRuntimeInterface.h"

namespace platform {
class Window;
}

class UnityRuntimeFramework;

class ZQSDK_UnityFramework {
 public:
  static ZQSDK_UnityFramework& ShareInstance();

  ZQSDK_UnityFramework(const ZQSDK_UnityFramework&) = delete;
  ZQSDK_UnityFramework& operator=(const ZQSDK_UnityFramework&) = delete;

  // The runtime's framework instance; nullptr until started.
  std::shared_ptr<UnityRuntimeFramework> ufw() const;
  void setUfw(std::shared_ptr<UnityRuntimeFramework> ufw);

  void initUnity();
  bool unityIsInitialized() const;
  void showUnityView();
  void showNativeViewWithWindow(const std::shared_ptr<platform::Window>& window);
  // Makes `window` key and visible, stops listening to the runtime and forgets it.
  void unityDidUnload(const platform::Value& notification,
                      const std::shared_ptr<platform::Window>& window);
  // The runtime listener's quit callback: one log line.
  void unityDidQuit(const platform::Value& notification);

  static void sendMesToUnityWithUnObj(const std::string& unObj, const std::string& unFun,
                                      const std::string& value);

 private:
  ZQSDK_UnityFramework();

  mutable platform::Mutex mutex_;
  std::shared_ptr<UnityRuntimeFramework> ufw_ GUARDED_BY(mutex_);
  UnityFrameworkListener listener_;
};
