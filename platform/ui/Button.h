#pragma once
// A button: a view that runs its actions for a control event. Nobody touches the stand-in's
// screen, so sendActions() plays the user's touch (tests, the device script).
// Contract: actions run in the order they were added, synchronously inside sendActions(); an
// action may remove the button from its superview or destroy the last outside owner.
// Thread-safety: main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

enum class ControlEvent { kTouchUpInside };

class Button : public View {
 public:
  std::string className() const override { return "Button"; }

  void addAction(ControlEvent event, std::function<void()> action);
  void sendActions(ControlEvent event);

 private:
  std::vector<std::pair<ControlEvent, std::function<void()>>> actions_;
};

}  // namespace platform
