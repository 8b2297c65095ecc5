/*
 * Ties a view tree to the shared application object: construction registers the window,
 * destruction removes it, and key status is set and looked up there. The root controller's view
 * hangs in the window as an ordinary subview.
 */
#include "platform/ui/Window.h"

#include "platform/device/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace platform {

Window::Window() {
  setHidden(true);
  // Passes a raw pointer, since shared_from_this() cannot be used before construction has
  // finished.
  Application::shared().addWindow(this);
}

Window::~Window() { Application::shared().removeWindow(this); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (rootViewController_ && rootViewController_->isViewLoaded()) {
    std::shared_ptr<View> old = rootViewController_->view();
    // A view that has meanwhile moved under another parent stays where it is.
    if (old->superview().get() == this) old->removeFromSuperview();
  }
  rootViewController_ = std::move(controller);
  if (rootViewController_) addSubview(rootViewController_->view());
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::shared().makeKey(self);
  Application::shared().addRecord(
      kRecordWindowShown,
      {{"window", description()},
       {"rootViewController", rootViewController_ ? Value(rootViewController_->description())
                                                  : Value::null()}});
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

EdgeInsets Window::safeAreaInsets() const {
  const Value setting = Device::current().setting("safeAreaInsets");
  // Order is top, left, bottom, right. A dictionary replaces all four values; it is not merged
  // with these.
  if (!setting.isDictionary()) return EdgeInsets{47, 0, 34, 0};
  return EdgeInsets{setting["top"].doubleValue(), setting["left"].doubleValue(),
                    setting["bottom"].doubleValue(), setting["right"].doubleValue()};
}

}  // namespace platform
