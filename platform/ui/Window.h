#pragma once
// A window of the screen stand-in: the root of a view tree, with a level and a root view
// controller.
//
// Contract:
// - A window joins the application's windows when it is made and leaves them when it is
//   destroyed; make it with std::make_shared.
// - setRootViewController() puts the controller's view into the window (in place of the
//   previous root controller's view).
// - makeKeyAndVisible() shows the window and makes it the application's key window
//   (recorded as kRecordWindowShown).
// - safeAreaInsets() come from the device setting "safeAreaInsets" ({"top", "left", "bottom",
//   "right"}); without it, those of the default phone: top 47, bottom 34.
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform {

inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

class Window : public View {
 public:
  Window();
  ~Window() override;

  std::string className() const override { return "Window"; }

  double windowLevel() const { return windowLevel_; }
  void setWindowLevel(double level) { windowLevel_ = level; }

  virtual std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  bool isKeyWindow() const;

  EdgeInsets safeAreaInsets() const;

 private:
  double windowLevel_ = kWindowLevelNormal;
  std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace platform
