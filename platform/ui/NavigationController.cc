#include "platform/ui/NavigationController.h"

namespace platform {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  if (root) addChild(std::move(root));
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool /*animated*/) {
  addChild(std::move(controller));
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool /*animated*/) {
  auto& stack = mutableChildren();
  if (stack.size() < 2) return nullptr;
  std::shared_ptr<ViewController> popped = std::move(stack.back());
  stack.pop_back();
  return popped;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return children().empty() ? nullptr : children().back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (std::shared_ptr<ViewController> presented = presentedViewController()) return presented;
  return topViewController();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
  navigationBarHidden_ = hidden;
}

Dictionary NavigationController::presentationDetails() const {
  const std::shared_ptr<ViewController> top = topViewController();
  if (!top) return {};
  return {{"top", top->description()}};
}

}  // namespace platform
