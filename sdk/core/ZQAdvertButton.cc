/*
 * Builds a tappable banner from a dictionary and lays it out with constraints. The factory stores
 * the parent and the handler first, then setupUI() creates the icon and label, joins the view tree
 * and adds the constraints, in that order. The parent is held weakly and may be missing, in which
 * case only the inner layout is made. A tap ends in buttonAction(), which takes the banner off its
 * parent before running the handler.
 */
#include "sdk/core/ZQAdvertButton.h"

#include <cstdint>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "sdk/core/ZQResManager.h"

using platform::LayoutAttribute;
using platform::LayoutConstraint;

namespace {

constexpr double kFontSize = 22;
constexpr double kLabelMargin = 5;

std::shared_ptr<const platform::Image> bundleImage(const platform::Value& name) {
  return platform::Image::fromFile(ZQResManager::imageInSourceBundlePath(name.textOr("")));
}

// Reads as first = second * 1 + constant; with a null second view the constant alone is the size.
LayoutConstraint equal(const std::shared_ptr<platform::View>& first, LayoutAttribute firstAttribute,
                       const std::shared_ptr<platform::View>& second, LayoutAttribute secondAttribute,
                       double constant = 0) {
  return LayoutConstraint{first, firstAttribute, second, secondAttribute, 1, constant};
}

}  // namespace

std::shared_ptr<ZQAdvertButton> ZQAdvertButton::createWithInfo(const platform::Dictionary& info,
                                                               const std::shared_ptr<platform::View>& view,
                                                               Handler handler) {
  auto banner = std::make_shared<ZQAdvertButton>();
  // Must precede setupUI(), which reads the parent to attach and position the banner.
  banner->setFatherView(view);
  banner->setHandler(std::move(handler));
  banner->setupUI(info);
  return banner;
}

void ZQAdvertButton::setupUI(const platform::Dictionary& info) {
  std::shared_ptr<const platform::Image> icon = bundleImage(info["icon"]);
  // If this image is missing too, the image view is still created, and its fixed width keeps the
  // space for the icon.
  if (!icon) icon = bundleImage(info["zq_advert_icon"]);
  auto imageView = std::make_shared<platform::ImageView>(icon);
  imageView->setContentMode(platform::ContentMode::kScaleAspectFit);

  auto label = std::make_shared<platform::Label>();
  label->setFont(platform::Font::systemFont(kFontSize));
  platform::AttributedString text = attributedStringWithHTMLString(info["xml"].textOr(""));
  // Applied over the whole length after parsing, so the fonts that come from the HTML give way to
  // the one system size.
  text.addFont(platform::Font::systemFont(kFontSize), 0, text.length());
  label->setAttributedText(std::move(text));

  setBackgroundColor(platform::Color{0, 0, 0, 0.5});
  // The button stores this action itself; capturing a shared pointer to the button here would make
  // it own itself and never be freed.
  addAction(platform::ControlEvent::kTouchUpInside, [this] { buttonAction(); });

  imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  // With this left on, the constraints generated from the view's frame would conflict with the
  // ones below.
  setTranslatesAutoresizingMaskIntoConstraints(false);

  std::shared_ptr<platform::View> self = shared_from_this();
  std::shared_ptr<platform::View> parent = fatherView();
  // The views must be in one tree before they are constrained, because a constraint between views
  // needs a common ancestor.
  addSubview(imageView);
  addSubview(label);
  if (parent) parent->addSubview(self);

  const double height = static_cast<double>(info["height"].integerValue());
  addConstraint(equal(imageView, LayoutAttribute::kLeft, self, LayoutAttribute::kLeft));
  addConstraint(equal(imageView, LayoutAttribute::kTop, self, LayoutAttribute::kTop));
  addConstraint(equal(imageView, LayoutAttribute::kBottom, self, LayoutAttribute::kBottom));
  // The icon area is a square of the banner's height. The banner has no width constraint of its
  // own: its width follows from this chain, so height 44 and a label 120 wide give 44 + 5 + 120 +
  // 5 = 174.
  addConstraint(equal(imageView, LayoutAttribute::kWidth, nullptr, LayoutAttribute::kNotAnAttribute, height));
  addConstraint(equal(label, LayoutAttribute::kRight, self, LayoutAttribute::kRight, -kLabelMargin));
  addConstraint(equal(label, LayoutAttribute::kTop, self, LayoutAttribute::kTop));
  addConstraint(equal(label, LayoutAttribute::kBottom, self, LayoutAttribute::kBottom));
  addConstraint(equal(label, LayoutAttribute::kLeft, imageView, LayoutAttribute::kRight, kLabelMargin));
  if (!parent) return;
  // A quarter of the screen height, cut to whole points.
  const auto lift = static_cast<int64_t>(platform::Screen::main().bounds().height * 0.25);
  parent->addConstraint(equal(self, LayoutAttribute::kCenterX, parent, LayoutAttribute::kCenterX));
  parent->addConstraint(equal(self, LayoutAttribute::kHeight, nullptr, LayoutAttribute::kNotAnAttribute, height));
  // The offset is negative because y grows downwards. On a screen 667 high, 166.75 is cut to 166,
  // and the banner's centre lies 166 points above the parent's.
  parent->addConstraint(equal(self, LayoutAttribute::kCenterY, parent, LayoutAttribute::kCenterY,
                              -static_cast<double>(lift)));
}

platform::AttributedString ZQAdvertButton::attributedStringWithHTMLString(const std::string& html) const {
  return platform::AttributedString::fromHtml(html);
}

void ZQAdvertButton::buttonAction() {
  // Leaves before the removal, so a banner without a handler stays on screen when tapped.
  if (!handler_) return;
  // Removing the banner may drop its last owner; the handler is called after.
  std::shared_ptr<platform::View> self = shared_from_this();
  // Copied so that the call does not depend on handler_, which the handler itself could replace
  // through setHandler() while running.
  Handler handler = handler_;
  removeFromSuperview();
  handler();
}
