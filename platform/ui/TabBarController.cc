#include "platform/ui/TabBarController.h"

namespace platform {

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  auto& tabs = mutableChildren();
  tabs.clear();
  for (auto& controller : controllers) addChild(std::move(controller));
  if (selectedIndex_ >= tabs.size()) selectedIndex_ = 0;
}

void TabBarController::setSelectedIndex(size_t index) {
  if (index < children().size()) selectedIndex_ = index;
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selectedIndex_ < children().size() ? children()[selectedIndex_] : nullptr;
}

}  // namespace platform
