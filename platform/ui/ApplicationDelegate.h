#pragma once
// What the application tells its delegate (the host's app controller). Every operation has a
// default that does nothing (answers false where a flag is asked, true for the launch), so a
// delegate overrides only what it handles.
// Thread-safety: the application calls these on the main thread.

#include <memory>

#include "platform/base/Value.h"

namespace platform {

class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual bool didFinishLaunching(const Dictionary& /*launchOptions*/) { return true; }
  virtual void applicationWillResignActive() {}
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
  virtual void applicationDidBecomeActive() {}
  virtual void applicationWillTerminate() {}
  virtual bool openURL(const Url& /*url*/, const Dictionary& /*options*/) { return false; }
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(const Data& /*token*/) {}
  virtual bool continueUserActivity(const Dictionary& /*activity*/) { return false; }

  // The delegate's main window, which the app reads through its delegate.
  virtual std::shared_ptr<Window> window() const { return nullptr; }
};

}  // namespace platform
