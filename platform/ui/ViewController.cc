#include "platform/ui/ViewController.h"

#include "platform/base/ObjectDescription.h"
#include "platform/base/SystemLog.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"

namespace platform {
namespace {

void finishTransition(Task completion) {
  if (completion) MainLoop::main().post(std::move(completion));
}

}  // namespace

ViewController::~ViewController() = default;

std::string ViewController::description() const { return objectDescription(className(), this); }

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    view_ = std::make_shared<View>();
    view_->viewController_ = weak_from_this();
  }
  return view_;
}

void ViewController::addChild(std::shared_ptr<ViewController> child) {
  if (child && child.get() != this) children_.push_back(std::move(child));
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             Task completion) {
  const char* refusal = !controller                         ? "nothing to present"
                        : controller.get() == this          ? "it cannot present itself"
                        : controller->presentingViewController() ? "it is presented already"
                        : controller->presented_            ? "it presents another already"
                        : presented_                        ? "this controller presents another"
                                                            : nullptr;
  if (refusal != nullptr) {
    systemLog("Application: cannot present " +
              (controller ? controller->description() : std::string("(null)")) + " from " +
              description() + ": " + refusal);
    return;
  }
  controller->presenting_ = weak_from_this();
  presented_ = controller;

  Dictionary details{{"controller", controller->description()},
                     {"from", description()},
                     {"animated", animated}};
  for (const auto& [key, value] : controller->presentationDetails()) details.set(key, value);
  Application::shared().addRecord(
      controller->kind() == Kind::kAlert ? kRecordAlert : kRecordPresent, std::move(details));
  finishTransition(std::move(completion));
}

void ViewController::dismiss(bool animated, Task completion) {
  std::shared_ptr<ViewController> presenter =
      presented_ ? shared_from_this() : presenting_.lock();
  if (presenter) {
    std::shared_ptr<ViewController> dismissed = std::move(presenter->presented_);
    presenter->presented_.reset();
    Application::shared().addRecord(
        kRecordDismiss, {{"controller", dismissed->description()}, {"animated", animated}});
    // Everything presented above it goes with it.
    for (std::shared_ptr<ViewController> gone = dismissed; gone;) {
      gone->presenting_.reset();
      gone = std::move(gone->presented_);
    }
  }
  finishTransition(std::move(completion));
}

}  // namespace platform
