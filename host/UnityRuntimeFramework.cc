/*
 * Wraps the C function table of a loaded runtime library in a C++ object. instanceFromLibrary()
 * finds and checks the table, and the methods then forward to it, turning C++ strings and the
 * launch options into C strings on the way. The application controller is made together with the
 * wrapper but handed out only once the runtime reports having one.
 */
#include "host/UnityRuntimeFramework.h"

#include <dlfcn.h>

#include "host/UnityRuntimeAppController.h"
#include "platform/codec/Json.h"

std::shared_ptr<UnityRuntimeFramework> UnityRuntimeFramework::instanceFromLibrary(void* library) {
  if (library == nullptr) return nullptr;
  // dlsym() gives an untyped address, so the cast must match the getter's real signature; nothing
  // checks it at run time.
  auto getInstance =
      reinterpret_cast<UnityFrameworkGetInstanceFunction>(dlsym(library, UNITY_RUNTIME_INSTANCE_SYMBOL));
  if (getInstance == nullptr) return nullptr;
  const UnityRuntimeInterface* runtime = getInstance();
  // The version is compared before any function in the table is called, because a table of another
  // version may be laid out differently.
  if (runtime == nullptr || runtime->version != UNITY_RUNTIME_INTERFACE_VERSION) return nullptr;
  return std::make_shared<UnityRuntimeFramework>(runtime);
}

// `runtime` must not be null: it is not checked here, and the methods use it directly.
// instanceFromLibrary() has already ruled null out.
UnityRuntimeFramework::UnityRuntimeFramework(const UnityRuntimeInterface* runtime)
    : runtime_(runtime), appController_(std::make_shared<UnityRuntimeAppController>(runtime)) {}

// Asks the runtime on each call, so a null answer before the start can become the controller
// later.
std::shared_ptr<UnityRuntimeAppController> UnityRuntimeFramework::appController() const {
  return runtime_->hasAppController() ? appController_ : nullptr;
}

void UnityRuntimeFramework::setExecuteHeader(const void* header) {
  runtime_->setExecuteHeader(header);
}

void UnityRuntimeFramework::setDataBundleId(const std::string& bundleId) {
  // The pointer is good only as long as the caller's string, so the runtime must copy the text if
  // it keeps it.
  runtime_->setDataBundleId(bundleId.c_str());
}

void UnityRuntimeFramework::registerFrameworkListener(const UnityFrameworkListener* listener) {
  runtime_->registerFrameworkListener(listener);
}

void UnityRuntimeFramework::unregisterFrameworkListener(const UnityFrameworkListener* listener) {
  runtime_->unregisterFrameworkListener(listener);
}

void UnityRuntimeFramework::runEmbedded(int argc, char** argv, const platform::Value& launchOptions,
                                        const UnityHostTable* host) {
  // Options JSON cannot hold (none in practice: nothing writes them) start the runtime without.
  const std::string options = platform::json::writeCompact(launchOptions).value_or("null");
  // The options text is a local string that ends with this call, unlike `host`, which is passed on
  // as it is.
  runtime_->runEmbedded(argc, argv, options.c_str(), host);
}

void UnityRuntimeFramework::showUnityWindow() { runtime_->showUnityWindow(); }

void UnityRuntimeFramework::sendMessageToGameObject(const char* gameObject, const char* method,
                                                    const char* message) {
  runtime_->sendMessageToGameObject(gameObject, method, message);
}
