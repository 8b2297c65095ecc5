#pragma once
// The application delegate of the host app. At launch it wires the bridge adapter to the SDK,
// starts the Unity runtime and adopts its window, hands the launch to the SDK facade and asks
// for notification authorisation. Afterwards it forwards the lifecycle events to the runtime's
// application controller (none before the runtime started), opened URLs to the facade and the
// device token to the SDK's lifecycle listeners (never to the runtime).
//
// Contract: the launch never fails (answers true); every opened URL and user activity is
// answered true, also when nothing took it or the facade threw (logged "onOpenURL <reason>").
// Thread-safety: main thread only, like the application's calls.

#include <memory>

#include "platform/base/Value.h"
#include "platform/ui/ApplicationDelegate.h"

namespace platform {
class Window;
}

class ZQSDK_Unity_AppController : public platform::ApplicationDelegate {
 public:
  bool didFinishLaunching(const platform::Dictionary& launchOptions) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(const platform::Data& token) override;
  bool openURL(const platform::Url& url, const platform::Dictionary& options) override;
  bool continueUserActivity(const platform::Dictionary& activity) override;
  void applicationWillResignActive() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationDidBecomeActive() override;
  void applicationWillTerminate() override;

  std::shared_ptr<platform::Window> window() const override { return window_; }
  void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }

  // Clears the SDK's local notice and asks for badge, sound and alert authorisation (the answer
  // is not used).
  void registerLocalPush();

 private:
  std::shared_ptr<platform::Window> window_;
};
