#pragma once
// The host's handle on the Unity runtime stand-in once its library is loaded: the runtime's
// framework instance, wrapping the library's C interface table.
//
// Contract:
// - instanceFromLibrary() asks an opened library for its instance (the principal class's getter);
//   nullptr when the library lacks the symbol or answers another interface version. The handle
//   never closes the library: a started runtime lives for the process.
// - appController() is present once runEmbedded() made the runtime's application controller.
// Thread-safety: sendMessageToGameObject may be called from any thread, the rest on the main
// thread (the runtime's own rule).

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "runtime/UnityRuntimeInterface.h"

class UnityRuntimeAppController;

class UnityRuntimeFramework {
 public:
  // `library` is a dlopen handle.
  static std::shared_ptr<UnityRuntimeFramework> instanceFromLibrary(void* library);

  explicit UnityRuntimeFramework(const UnityRuntimeInterface* runtime);

  std::shared_ptr<UnityRuntimeAppController> appController() const;
  void setExecuteHeader(const void* header);
  void setDataBundleId(const std::string& bundleId);
  void registerFrameworkListener(const UnityFrameworkListener* listener);
  void unregisterFrameworkListener(const UnityFrameworkListener* listener);
  // `host` must live for the process.
  void runEmbedded(int argc, char** argv, const platform::Value& launchOptions,
                   const UnityHostTable* host);
  void showUnityWindow();
  void sendMessageToGameObject(const char* gameObject, const char* method, const char* message);

 private:
  const UnityRuntimeInterface* const runtime_;
  const std::shared_ptr<UnityRuntimeAppController> appController_;
};
