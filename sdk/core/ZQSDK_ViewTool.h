#pragma once
// The SDK's small view tools: where the SDK can present its own screens, the key window, alerts,
// opening an address in another app, images from Base64 text and the notch test.
//
// Contract:
// - getCurrentVC(): the controller of the key window, or of the first normal-level window when
//   the key window is above the normal level: the controller of the window's first subview
//   when it is a controller's view, else the window's root controller; none without a window
//   or without subviews.
// - getPresentedViewController(): from getCurrentVC() along the presented controllers, at most
//   300 steps.
// - showAlertWithAlertC(): presents the alert, animated, on the main queue from the end of the
//   whole presented chain; nothing is shown when there is no controller.
// - jumpOtherAppWithUrlStr(): a blank address answers false at once; otherwise the application
//   opens it and the block gets the outcome later on the main thread (at once on systems before
//   10, which open synchronously).
// - Errors raised by the view objects are caught and written to the system log; the lookups
//   then answer what they had (none at first).
// Thread-safety: main thread, except showAlertWithAlertC(), which may be called from any thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class ZQSDK_ViewTool {
 public:
  ZQSDK_ViewTool() = delete;

  static std::shared_ptr<platform::Window> getAppWindow();
  static std::shared_ptr<platform::ViewController> getCurrentVC();
  static std::shared_ptr<platform::ViewController> getPresentedViewController();
  static void showAlertWithAlertC(std::shared_ptr<platform::AlertController> alert);
  // None for absent or non-text input and for text whose bytes are no image.
  static std::shared_ptr<const platform::Image> convertToImageByBase64String(const platform::Value& text);
  // `openResult` may be empty.
  static void jumpOtherAppWithUrlStr(const std::string& urlStr, std::function<void(bool)> openResult);
  // True on a phone with system 11 or later whose delegate's window has a bottom safe area.
  static bool isIPhoneNotchScreen();
};
