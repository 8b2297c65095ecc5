/*
 * Runs the launch sequence and passes later application events on. The launch order matters: the
 * adapter is set up first, the runtime starts next, and only then is its window looked up and
 * shown. Lifecycle events go to the runtime's controller, which is looked up afresh for each
 * event, while URLs and the device token go to the SDK.
 */
#include "host/ZQSDK_Unity_AppController.h"

#include <exception>

#include "host/UnityRuntimeAppController.h"
#include "host/UnityRuntimeFramework.h"
#include "host/ZQSDKAdapter.h"
#include "host/ZQSDK_UnityFramework.h"
#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"
#include "sdk/core/ZQPublicSDK.h"

namespace {

// Badge, sound and alert.
constexpr uint32_t kLocalPushAuthorizationOptions = 7;

// The runtime's application controller; nullptr before the runtime started.
std::shared_ptr<UnityRuntimeAppController> runtimeAppController() {
  // Not cached, because the framework appears in initUnity() and is dropped again in
  // unityDidUnload().
  const std::shared_ptr<UnityRuntimeFramework> framework = ZQSDK_UnityFramework::ShareInstance().ufw();
  return framework != nullptr ? framework->appController() : nullptr;
}

}  // namespace

bool ZQSDK_Unity_AppController::didFinishLaunching(const platform::Dictionary& launchOptions) {
  platform::Application& application = platform::Application::shared();
  // Comes before the runtime starts, since the game's scripts call the host through this adapter.
  ZQSDKAdapter::ShareInstance().initData();
  ZQSDK_UnityFramework& unity = ZQSDK_UnityFramework::ShareInstance();
  unity.initUnity();
  // Read after initUnity(), so that a window made during the start is in the list.
  const std::vector<std::shared_ptr<platform::Window>> windows = application.windows();
  // front() on an empty vector is undefined, so without any window the delegate holds nullptr.
  setWindow(windows.empty() ? nullptr : windows.front());
  unity.showUnityView();
  // The facade gets the options passed to this method, whereas initUnity() gave the runtime those
  // found in the user defaults under "launchOptions".
  ZQPublicSDK::singleton().application(application, launchOptions);
  registerLocalPush();
  return true;
}

void ZQSDK_Unity_AppController::registerLocalPush() {
  // Runs at each launch, so a local notice left by an earlier run is cleared before the user is
  // asked.
  ZQPublicSDK::singleton().cleanAllLocalPush();
  platform::UserNotificationCenter::current().requestAuthorization(kLocalPushAuthorizationOptions,
                                                                  [](bool, std::optional<platform::UserNotificationError>) {});
}

void ZQSDK_Unity_AppController::didRegisterForRemoteNotificationsWithDeviceToken(const platform::Data& token) {
  ZQSDK_AppLifeCycle_Listener::sendDeviceTokenNotification(token);
}

bool ZQSDK_Unity_AppController::openURL(const platform::Url& url, const platform::Dictionary& options) {
  try {
    ZQPublicSDK::singleton().handleURL(url, platform::Application::shared(), options);
  } catch (const std::exception& exception) {
    platform::systemLog(platform::format("onOpenURL %@", exception.what()));
  }
  return true;
}

// The activity is not read and reaches neither the facade nor the runtime.
bool ZQSDK_Unity_AppController::continueUserActivity(const platform::Dictionary&) { return true; }

void ZQSDK_Unity_AppController::applicationWillResignActive() {
  // An event that arrives while there is no controller is dropped and not repeated after a later
  // start. The shared pointer in the condition keeps the controller alive for the call. The four
  // handlers below work the same way.
  if (auto controller = runtimeAppController()) controller->applicationWillResignActive(platform::Application::shared());
}

void ZQSDK_Unity_AppController::applicationDidEnterBackground() {
  if (auto controller = runtimeAppController()) controller->applicationDidEnterBackground(platform::Application::shared());
}

void ZQSDK_Unity_AppController::applicationWillEnterForeground() {
  if (auto controller = runtimeAppController()) controller->applicationWillEnterForeground(platform::Application::shared());
}

void ZQSDK_Unity_AppController::applicationDidBecomeActive() {
  // On iOS this also follows the launch itself, so a runtime started in didFinishLaunching() gets
  // it without having been in the background.
  if (auto controller = runtimeAppController()) controller->applicationDidBecomeActive(platform::Application::shared());
}

void ZQSDK_Unity_AppController::applicationWillTerminate() {
  if (auto controller = runtimeAppController()) controller->applicationWillTerminate(platform::Application::shared());
}
