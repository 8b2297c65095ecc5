/*
 * Finds the runtime library in the app bundle, starts it once with this run's arguments and keeps
 * the framework instance for others to use. The mutex guards just the stored pointer: methods take
 * a copy through ufw() and call the runtime without holding the lock. Unloading clears the
 * pointer, after which messages are dropped and initUnity() no longer sees a running runtime.
 */
#include "host/ZQSDK_UnityFramework.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>

#include "host/UnityRuntimeFramework.h"
#include "host/UnityRuntimeHost.h"
#include "host/ZQSDK_ProcessArguments.h"
#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/storage/Bundle.h"
#include "platform/storage/UserDefaults.h"
#include "platform/ui/Window.h"

// The host executable's own image header (the linker's symbol at the start of its image).
extern "C" const char __executable_start[];

namespace {

constexpr char kFrameworkFolder[] = "/Frameworks/UnityFramework.framework";
constexpr char kDefaultExecutable[] = "UnityFramework";

// Opens the runtime library of the framework bundle at `path`, once per process: dlopen of a
// library already open hands back the same handle.
void* loadFrameworkBundle(const std::string& path) {
  const std::optional<platform::Bundle> bundle = platform::Bundle::atPath(path);
  if (!bundle) return nullptr;
  const std::string executable = bundle->infoValue("CFBundleExecutable").textOr(kDefaultExecutable);
  // The name comes from the bundle's own info. One with a slash, such as "../Other", would lead
  // the path below out of the framework folder, so it counts as a bundle that cannot be loaded.
  if (executable.empty() || executable.find('/') != std::string::npos) return nullptr;
  // RTLD_NOW resolves the symbols here, so a library with unresolved ones fails at load and not in
  // the middle of a run. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
  // later.
  return dlopen((path + "/" + executable).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

ZQSDK_UnityFramework& ZQSDK_UnityFramework::ShareInstance() {
  // The instance is never destroyed, so a callback that comes late in the process still finds it.
  static platform::NoDestructor<ZQSDK_UnityFramework> instance(
      [] { return ZQSDK_UnityFramework(); });
  return *instance;
}

ZQSDK_UnityFramework::ZQSDK_UnityFramework() {
  // The listener holds a raw pointer to this object. It stays right because the class cannot be
  // copied or moved, so keep the copy constructor deleted.
  listener_.context = this;
  // The lambda captures nothing; the object reaches it through the context pointer.
  listener_.unityDidQuit = [](void* context) {
    static_cast<ZQSDK_UnityFramework*>(context)->unityDidQuit(platform::Value());
  };
}

std::shared_ptr<UnityRuntimeFramework> ZQSDK_UnityFramework::ufw() const {
  platform::MutexLock lock(mutex_);
  // Returns a counted copy made under the lock, so a caller can go on using the framework even if
  // unityDidUnload() clears the field meanwhile.
  return ufw_;
}

void ZQSDK_UnityFramework::setUfw(std::shared_ptr<UnityRuntimeFramework> ufw) {
  platform::MutexLock lock(mutex_);
  ufw_ = std::move(ufw);
}

bool ZQSDK_UnityFramework::unityIsInitialized() const {
  const std::shared_ptr<UnityRuntimeFramework> framework = ufw();
  // A stored framework is not enough, as initUnity() stores it before the start; the application
  // controller marks a runtime that has come up.
  return framework != nullptr && framework->appController() != nullptr;
}

void ZQSDK_UnityFramework::initUnity() {
  if (unityIsInitialized()) return;

  void* library = loadFrameworkBundle(platform::Bundle::main().path() + kFrameworkFolder);
  std::shared_ptr<UnityRuntimeFramework> framework = UnityRuntimeFramework::instanceFromLibrary(library);
  // Nothing has been stored yet, so a later initUnity() tries the load again.
  if (framework == nullptr) return;
  if (framework->appController() == nullptr) framework->setExecuteHeader(__executable_start);
  // Stored before runEmbedded(), so that code called during the start already finds the framework
  // through ufw().
  setUfw(framework);
  framework->setDataBundleId(UNITY_RUNTIME_BUNDLE_IDENTIFIER);
  framework->registerFrameworkListener(&listener_);

  // The entry's arguments. An address this run did not store is never followed, and the count
  // never reaches past this run's vector.
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  char** argv = ZQSDK_ProcessArguments::vectorFromText(defaults.object("argv").textOr());
  if (argv == nullptr) platform::systemLog("Unity: no process arguments of this run, starting without");
  const int64_t storedArgc = defaults.object("argc").integerValue();
  // With a stored count of 5 and an own count of 3 the runtime gets 3; a stored -1, or no matching
  // vector, gives 0.
  const int argc = argv != nullptr && storedArgc > 0
                       ? static_cast<int>(std::min<int64_t>(storedArgc, ZQSDK_ProcessArguments::argc()))
                       : 0;
  const platform::Value launchOptions = defaults.object("launchOptions");
  framework->runEmbedded(argc, argv, launchOptions, UnityRuntimeHost::table());
}

void ZQSDK_UnityFramework::showUnityView() {
  // This only logs; the next line still asks a stored framework to show its window.
  if (!unityIsInitialized()) platform::systemLog("Unity 还未初始化");
  if (const std::shared_ptr<UnityRuntimeFramework> framework = ufw()) framework->showUnityWindow();
}

void ZQSDK_UnityFramework::showNativeViewWithWindow(const std::shared_ptr<platform::Window>& window) {
  if (window != nullptr) window->makeKeyAndVisible();
}

void ZQSDK_UnityFramework::unityDidUnload(const platform::Value&,
                                          const std::shared_ptr<platform::Window>& window) {
  platform::systemLog(platform::format("========== %s ============", __func__));
  showNativeViewWithWindow(window);
  if (const std::shared_ptr<UnityRuntimeFramework> framework = ufw()) {
    framework->unregisterFrameworkListener(&listener_);
  }
  // Must follow the unregistering above, which needs ufw_ to reach the framework; cleared earlier,
  // the listener would stay registered.
  setUfw(nullptr);
}

void ZQSDK_UnityFramework::unityDidQuit(const platform::Value&) {
  platform::systemLog(platform::format("========== %s ============", __func__));
}

void ZQSDK_UnityFramework::sendMesToUnityWithUnObj(const std::string& unObj, const std::string& unFun,
                                                   const std::string& value) {
  const std::shared_ptr<UnityRuntimeFramework> framework = ShareInstance().ufw();
  if (framework == nullptr) return;
  // The three pointers belong to the caller's strings and are valid for the length of this call.
  framework->sendMessageToGameObject(unObj.c_str(), unFun.c_str(), value.c_str());
}
