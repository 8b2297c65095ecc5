#pragma once
// An alert (or action sheet) with a title, a message and buttons. Presenting it records
// kRecordAlert with its "title", "message", "style" and the "actions" titles.
// Contract: tapAction() plays the user tapping a button of the alert on screen: the alert is
// dismissed, and the button's handler runs when the dismissal has finished (on the main loop).
// Thread-safety: main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

struct AlertAction {
  enum class Style { kDefault, kCancel, kDestructive };
  std::string title;
  Style style = Style::kDefault;
  std::function<void()> handler;  // may be empty
};

class AlertController : public ViewController {
 public:
  enum class Style { kAlert, kActionSheet };

  AlertController(std::string title, std::string message, Style style = Style::kAlert);

  Kind kind() const override { return Kind::kAlert; }
  std::string className() const override { return "AlertController"; }

  const std::string& message() const { return message_; }
  Style preferredStyle() const { return style_; }
  void addAction(AlertAction action) { actions_.push_back(std::move(action)); }
  const std::vector<AlertAction>& actions() const { return actions_; }

  // False (nothing happens) when there is no such button or the alert is not presented.
  bool tapAction(size_t index);

 protected:
  Dictionary presentationDetails() const override;

 private:
  std::string message_;
  Style style_;
  std::vector<AlertAction> actions_;
};

}  // namespace platform
