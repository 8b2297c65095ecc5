#pragma once
// A view controller of the screen stand-in: a plain object with a root view, child controllers
// and modal presentation. Nothing is drawn; what would reach the screen is recorded by the
// application (Application::records(), one system-log line each).
//
// Contract:
// - Controllers are made with std::make_shared (they hand out weak_from_this()).
// - present() shows `controller` over this one at once (presentedViewController() is set when
//   it returns) and records kRecordPresent, or kRecordAlert for an alert controller. It refuses,
//   with a log line and without its completion, when `controller` is none, this controller,
//   already presented or presenting, or when this controller already presents one.
// - dismiss() takes away the controller this one presents, or else the one that presents this
//   one, together with everything presented above it, and records kRecordDismiss. A call with
//   nothing to dismiss changes nothing (its completion still runs).
// - Completions never run inside the call: they are posted to the main loop, as the end of the
//   (instant) transition.
// - A presented controller is held strongly by its presenter; the presenter weakly by it.
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/task/Task.h"
#include "platform/ui/View.h"

namespace platform {

enum class ModalPresentationStyle { kAutomatic, kFullScreen, kOverFullScreen, kPageSheet };

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  enum class Kind { kPlain, kNavigation, kTabBar, kAlert };

  ViewController() = default;
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  virtual Kind kind() const { return Kind::kPlain; }
  // The class name shown in descriptions and records.
  virtual std::string className() const { return "ViewController"; }
  // "<ClassName: 0x...>", which names this controller in logs and application records.
  std::string description() const;

  // The root view, made on first use; its viewController() is this controller.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  void addChild(std::shared_ptr<ViewController> child);

  virtual std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }

  void present(std::shared_ptr<ViewController> controller, bool animated, Task completion = {});
  void dismiss(bool animated, Task completion = {});

 protected:
  // What a record of this controller's presentation tells besides who presents whom.
  virtual Dictionary presentationDetails() const { return {}; }
  std::vector<std::shared_ptr<ViewController>>& mutableChildren() { return children_; }

 private:
  std::shared_ptr<View> view_;
  std::string title_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::kAutomatic;
};

}  // namespace platform
