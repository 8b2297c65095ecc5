#pragma once
// A navigation controller: a stack of controllers (its children), the top one shown.
// visibleViewController() is the controller the navigation controller presents, if any, else
// the top of the stack. Its presentation records name the top of the stack ("top").
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController : public ViewController {
 public:
  // Starts the stack with `root` (an empty stack when none).
  explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

  Kind kind() const override { return Kind::kNavigation; }
  std::string className() const override { return "NavigationController"; }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Pops the top controller unless it is the root; answers the popped one.
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::shared_ptr<ViewController> topViewController() const;
  std::shared_ptr<ViewController> visibleViewController() const;

  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

 protected:
  Dictionary presentationDetails() const override;

 private:
  bool navigationBarHidden_ = false;
};

}  // namespace platform
