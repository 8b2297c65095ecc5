#pragma once
// The application-main of the device stand-in: makes the app's delegate from its class name
// and runs the shared application with it (launch, did-finish-launching, did-become-active, the
// main loop until it quits, will-terminate; see Application::run).
//
// Contract:
// - Delegate classes are made through a registry of factories by class name, filled at
//   start-up before applicationMain() (a static library drops self-registering initialisers).
//   Registering a name again replaces its factory.
// - Only the shared application is supported as principal class: an empty principal class
//   name or "UIApplication". Another principal class, or a delegate class that is not
//   registered, is a programming fault: one log line and the result 1, nothing launched.
// Thread-safety: registration may happen on any thread; applicationMain() runs on the thread
// that becomes the main thread and returns when the app has terminated.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ApplicationDelegate.h"

namespace platform {

using ApplicationDelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

void registerApplicationDelegateClass(std::string className, ApplicationDelegateFactory factory);
// The delegate made by the factory of `className`; nullptr when none is registered.
std::shared_ptr<ApplicationDelegate> makeApplicationDelegate(std::string_view className);

// The arguments are the process's; the stand-in's application does not read them.
int applicationMain(int argc, char** argv, std::string_view principalClassName,
                    std::string_view delegateClassName);

}  // namespace platform
