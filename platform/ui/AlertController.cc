#include "platform/ui/AlertController.h"

namespace platform {

AlertController::AlertController(std::string title, std::string message, Style style)
    : message_(std::move(message)), style_(style) {
  setTitle(std::move(title));
}

bool AlertController::tapAction(size_t index) {
  if (index >= actions_.size() || !presentingViewController()) return false;
  dismiss(true, actions_[index].handler);
  return true;
}

Dictionary AlertController::presentationDetails() const {
  Array titles;
  for (const AlertAction& action : actions_) titles.push_back(action.title);
  return {{"title", title()},
          {"message", message_},
          {"style", style_ == Style::kAlert ? "alert" : "actionSheet"},
          {"actions", std::move(titles)}};
}

}  // namespace platform
