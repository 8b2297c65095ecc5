/*
 * Finds the controller that the SDK can present from, and offers small interface helpers beside
 * it. getCurrentVC() picks a starting controller from the windows; getPresentedViewController()
 * and topOfWholeChain() both walk on from there along the presented controllers.
 * showAlertWithAlertC() uses the second walk and does its presenting on the main queue. The result
 * block of jumpOtherAppWithUrlStr() may run before the call returns or later, depending on the
 * address and the system version.
 */
#include "sdk/core/ZQSDK_ViewTool.h"

#include <exception>
#include <optional>

#include "platform/base/Base64.h"
#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "platform/device/DeviceTraits.h"
#include "platform/net/UrlString.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQSDK_Tool.h"

using platform::Application;
using platform::ViewController;

namespace {

constexpr int kPresentedChainLimit = 300;

// The end of the presented chain from the current controller, however long.
std::shared_ptr<ViewController> topOfWholeChain() {
  // Null when getCurrentVC() finds nothing; otherwise the loop stops at the controller that
  // presents no other.
  std::shared_ptr<ViewController> top = ZQSDK_ViewTool::getCurrentVC();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

}  // namespace

// Gives the key window whatever its level, whereas getCurrentVC() may pass over it for a
// normal-level one.
std::shared_ptr<platform::Window> ZQSDK_ViewTool::getAppWindow() {
  return Application::shared().keyWindow();
}

std::shared_ptr<ViewController> ZQSDK_ViewTool::getCurrentVC() {
  try {
    std::shared_ptr<platform::Window> window = Application::shared().keyWindow();
    // If no window is at the normal level, the loop changes nothing and the key window is used
    // after all.
    if (window && window->windowLevel() != platform::kWindowLevelNormal) {
      for (const auto& candidate : Application::shared().windows()) {
        if (candidate->windowLevel() == platform::kWindowLevelNormal) {
          window = candidate;
          break;
        }
      }
    }
    // A window without subviews gives no controller, even if it has a root controller.
    if (!window || window->subviews().empty()) return nullptr;
    if (auto owner = window->subviews().front()->viewController()) return owner;
    return window->rootViewController();
  } catch (const std::exception& error) {
    platform::systemLog(platform::format("getCurrentVC error-->%@", error.what()));
    return nullptr;
  }
}

std::shared_ptr<ViewController> ZQSDK_ViewTool::getPresentedViewController() {
  // Declared outside the try block, so that after an exception the controller reached so far is
  // still returned.
  std::shared_ptr<ViewController> current = getCurrentVC();
  try {
    // When the limit is reached the walk ends without an error and answers the controller it
    // stands on, so a chain that loops back on itself cannot hang it.
    for (int step = 0; current && step < kPresentedChainLimit; ++step) {
      std::shared_ptr<ViewController> next = current->presentedViewController();
      if (!next) break;
      current = std::move(next);
    }
  } catch (const std::exception& error) {
    platform::systemLog(platform::format("getPresentedViewController error:%@", error.what()));
  }
  return current;
}

void ZQSDK_ViewTool::showAlertWithAlertC(std::shared_ptr<platform::AlertController> alert) {
  if (!alert) return;
  // Controllers belong to the main thread: walk here only when this is it.
  if (platform::MainLoop::main().isMainThread()) {
    std::shared_ptr<ViewController> top = topOfWholeChain();
    if (!top) return;
    // Presenting is queued even on the main thread, so it happens after the current work, from the
    // controller found now. The captured pointers keep both objects alive until then.
    platform::mainQueue().async([top, alert] { top->present(alert, true); });
    return;
  }
  // Here the walk itself is deferred too, so the top is the one that exists when the block runs.
  platform::mainQueue().async([alert] {
    if (std::shared_ptr<ViewController> top = topOfWholeChain()) top->present(alert, true);
  });
}

std::shared_ptr<const platform::Image> ZQSDK_ViewTool::convertToImageByBase64String(
    const platform::Value& text) {
  // Three stages can end in null: a value that is not text, text that does not decode, and bytes
  // that form no image.
  if (!text.isText()) return nullptr;
  std::optional<platform::Data> data = platform::base64DecodeIgnoringUnknownCharacters(*text.text());
  if (!data) return nullptr;
  return platform::Image::fromData(std::move(*data));
}

void ZQSDK_ViewTool::jumpOtherAppWithUrlStr(const std::string& urlStr,
                                            std::function<void(bool)> openResult) {
  // The block runs inside this call, so a caller must have its state ready before calling.
  if (ZQSDK_Tool::isEmpty(urlStr)) {
    if (openResult) openResult(false);
    return;
  }
  std::optional<platform::Url> url = platform::urlWithString(urlStr);
  if (platform::systemVersionAtLeast(10)) {
    if (url) {
      // The block is moved into the handler, which outlives this call, and is tested there because
      // it may be empty.
      Application::shared().open(*url, {}, [openResult = std::move(openResult)](bool success) {
        if (openResult) openResult(success);
      });
    } else if (openResult) {
      // Nothing to open: the system answers no, on the main thread as ever.
      platform::mainQueue().async([openResult = std::move(openResult)] { openResult(false); });
    }
    return;
  }
  // An address that does not parse short-circuits to false without asking the application.
  const bool opened = url && Application::shared().openURL(*url);
  if (openResult) openResult(opened);
}

bool ZQSDK_ViewTool::isIPhoneNotchScreen() {
  try {
    if (platform::currentInterfaceIdiom() != platform::InterfaceIdiom::kPhone ||
        !platform::systemVersionAtLeast(11)) {
      return false;
    }
    std::shared_ptr<platform::ApplicationDelegate> delegate = Application::shared().delegate();
    // Looks at the delegate's window, not the key window; a missing delegate or window counts as
    // no notch.
    std::shared_ptr<platform::Window> window = delegate ? delegate->window() : nullptr;
    // A bottom inset of 34 gives true and an inset of 0 gives false; the top inset plays no part.
    return window && window->safeAreaInsets().bottom > 0;
  } catch (const std::exception& error) {
    platform::systemLog(platform::format("isIPhoneNotchScreen-->error:%@", error.what()));
    return false;
  }
}
