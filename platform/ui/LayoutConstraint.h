#pragma once
// One layout equation: first.firstAttribute = second.secondAttribute × multiplier + constant.
// A constraint without a second item (a width or height of its own) has secondAttribute
// kNotAnAttribute. Items are held weakly, as a view holds the constraints of its own subviews.
// Nothing solves the equations; views keep them so that tests can read the layout asked for.
// Thread-safety: plain value.

#include <memory>

namespace platform {

class View;

enum class LayoutAttribute { kNotAnAttribute, kLeft, kRight, kTop, kBottom, kWidth, kHeight, kCenterX, kCenterY };

struct LayoutConstraint {
  std::weak_ptr<View> firstItem;
  LayoutAttribute firstAttribute = LayoutAttribute::kNotAnAttribute;
  std::weak_ptr<View> secondItem;
  LayoutAttribute secondAttribute = LayoutAttribute::kNotAnAttribute;
  double multiplier = 1;
  double constant = 0;
};

}  // namespace platform
