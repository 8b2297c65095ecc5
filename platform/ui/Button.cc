#include "platform/ui/Button.h"

#include <memory>

namespace platform {

void Button::addAction(ControlEvent event, std::function<void()> action) {
  if (action) actions_.emplace_back(event, std::move(action));
}

void Button::sendActions(ControlEvent event) {
  // Stay alive and iterate a copy: an action may drop the last owner or add actions.
  std::shared_ptr<View> self = shared_from_this();
  const auto actions = actions_;
  for (const auto& [on, action] : actions) {
    if (on == event) action();
  }
}

}  // namespace platform
