#include "platform/ui/View.h"

#include <algorithm>

#include "platform/base/ObjectDescription.h"

namespace platform {

View::~View() = default;

std::string View::description() const {
  return objectDescription(className(), this);
}

void View::addSubview(std::shared_ptr<View> view) {
  insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
  if (!view || view.get() == this) return;
  view->removeFromSuperview();
  view->superview_ = weak_from_this();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                   std::move(view));
}

void View::removeFromSuperview() {
  std::shared_ptr<View> parent = superview_.lock();
  superview_.reset();
  if (!parent) return;
  // Keep this view alive while its last owner may be the vector entry being erased.
  std::shared_ptr<View> self = shared_from_this();
  std::erase(parent->subviews_, self);
}

}  // namespace platform
