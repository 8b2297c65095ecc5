/*
 * Checks how an advert banner is built from its info dictionary, laid out in its parent and
 * removed by a tap. Each test creates banners through the fixture, which hands all of them the
 * same parent view, and then reads the view tree back: constraints, subviews, fonts and images.
 * Constraints are looked up by item and attribute, so their order does not matter. The tap tests
 * depend on who owns the banner, since the parent's reference alone keeps it alive.
 */
#include "sdk/core/ZQAdvertButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::View;

// Opens with the PNG signature but carries no picture data after it; the icon test needs no more
// than an image object that is not null.
constexpr char kPng[] = "\x89PNG\r\n\x1a\nicon";

class ZQAdvertButtonTest : public TestDeviceFixture {
 protected:
  // Leaving out the handler passes an empty function, which is itself a tested case.
  std::shared_ptr<ZQAdvertButton> makeBanner(const Dictionary& info,
                                             ZQAdvertButton::Handler handler = {}) {
    return ZQAdvertButton::createWithInfo(info, parent_, std::move(handler));
  }

  std::shared_ptr<View> parent_ = std::make_shared<View>();
};

// The constraint on `item`'s `attribute` among `constraints`; fails the test when missing.
LayoutConstraint constraintOf(const std::vector<LayoutConstraint>& constraints,
                              const std::shared_ptr<View>& item, LayoutAttribute attribute) {
  for (const LayoutConstraint& c : constraints) {
    // The constraint refers to its item weakly, so an item that is gone locks to null and does not
    // match a live view.
    if (c.firstItem.lock() == item && c.firstAttribute == attribute) return c;
  }
  // Marks the test as failed without stopping it; the empty constraint returned next lets the
  // caller's other checks run.
  ADD_FAILURE() << "no constraint";
  return {};
}

TEST_F(ZQAdvertButtonTest, BannerSitsAQuarterScreenAboveTheParentsCentre) {
  // The offset is a quarter of the screen height in whole points, upwards: 812 / 4 = 203, while
  // 667 / 4 = 166.75 is cut to 166.
  const struct {
    int screenHeight;
    double centreOffset;
  } cases[] = {{812, -203}, {667, -166}, {844, -211}};
  for (const auto& c : cases) {
    testDevice.device().setSettingForTesting("screenHeight", c.screenHeight);
    // The height is a string here and a number in other tests; both forms must be read. Banners of
    // earlier rounds do not disturb the lookup, which asks for this banner.
    auto banner = makeBanner({{"height", "60"}});
    const auto& constraints = parent_->constraints();
    const LayoutConstraint centreY = constraintOf(constraints, banner, LayoutAttribute::kCenterY);
    EXPECT_EQ(centreY.secondItem.lock(), parent_);
    EXPECT_EQ(centreY.secondAttribute, LayoutAttribute::kCenterY);
    EXPECT_EQ(centreY.constant, c.centreOffset) << c.screenHeight;
    EXPECT_EQ(constraintOf(constraints, banner, LayoutAttribute::kHeight).constant, 60);
    EXPECT_EQ(constraintOf(constraints, banner, LayoutAttribute::kCenterX).secondItem.lock(), parent_);
  }
}

TEST_F(ZQAdvertButtonTest, IconAndLabelAreLaidOutInsideTheBanner) {
  auto banner = makeBanner({{"height", 48}, {"xml", "<p>限时<b>礼包</b></p>"}});

  EXPECT_EQ(parent_->subviews(), (std::vector<std::shared_ptr<View>>{banner}));
  EXPECT_EQ(banner->fatherView(), parent_);
  // Fatal, because the next lines index both subviews.
  ASSERT_EQ(banner->subviews().size(), 2u);
  auto icon = std::dynamic_pointer_cast<platform::ImageView>(banner->subviews()[0]);
  auto label = std::dynamic_pointer_cast<platform::Label>(banner->subviews()[1]);
  ASSERT_TRUE(icon && label);

  EXPECT_EQ(icon->contentMode(), platform::ContentMode::kScaleAspectFit);
  EXPECT_EQ(label->text(), "限时礼包");
  EXPECT_EQ(label->font(), platform::Font::systemFont(22));
  EXPECT_EQ(label->attributedText().fontAt(0), platform::Font::systemFont(22));
  // The last position lies in the bold part of the HTML, so finding the same font at both ends
  // shows that the markup's own font was replaced.
  EXPECT_EQ(label->attributedText().fontAt(label->text().size() - 1), platform::Font::systemFont(22));
  EXPECT_EQ(banner->backgroundColor(), (platform::Color{0, 0, 0, 0.5}));
  // The explicit conversion gives all elements of the list one type, without which the loop's list
  // type cannot be deduced.
  for (const std::shared_ptr<View>& view : {std::shared_ptr<View>(banner), banner->subviews()[0], banner->subviews()[1]}) {
    EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints()) << view->description();
  }

  const std::shared_ptr<View> self = banner;
  const auto& own = banner->constraints();
  // Together with the table of eight, the count rules out additional constraints.
  EXPECT_EQ(own.size(), 8u);
  // The icon is a square at the left edge, its width of 48 taken from the banner's height. The
  // label fills the rest with a gap of 5 on each side. A fixed width has no second item, hence the
  // null pointer and kNotAnAttribute.
  const struct {
    std::shared_ptr<View> item;
    LayoutAttribute attribute;
    std::shared_ptr<View> second;
    LayoutAttribute secondAttribute;
    double constant;
  } expected[] = {
      {icon, LayoutAttribute::kLeft, self, LayoutAttribute::kLeft, 0},
      {icon, LayoutAttribute::kTop, self, LayoutAttribute::kTop, 0},
      {icon, LayoutAttribute::kBottom, self, LayoutAttribute::kBottom, 0},
      {icon, LayoutAttribute::kWidth, nullptr, LayoutAttribute::kNotAnAttribute, 48},
      {label, LayoutAttribute::kRight, self, LayoutAttribute::kRight, -5},
      {label, LayoutAttribute::kTop, self, LayoutAttribute::kTop, 0},
      {label, LayoutAttribute::kBottom, self, LayoutAttribute::kBottom, 0},
      {label, LayoutAttribute::kLeft, icon, LayoutAttribute::kRight, 5},
  };
  for (const auto& e : expected) {
    const LayoutConstraint c = constraintOf(own, e.item, e.attribute);
    EXPECT_EQ(c.secondItem.lock(), e.second);
    EXPECT_EQ(c.secondAttribute, e.secondAttribute);
    EXPECT_EQ(c.multiplier, 1);
    EXPECT_EQ(c.constant, e.constant);
  }
}

TEST_F(ZQAdvertButtonTest, IconComesFromTheResourceBundleWithTheAdvertIconAsFallback) {
  testDevice.writeBundleFile("ZQResource.bundle/image/sale.png", kPng);
  testDevice.writeBundleFile("ZQResource.bundle/image/default.png", kPng);
  // This file exists but cannot be decoded, which must lead to the fallback just as a missing file
  // does.
  testDevice.writeBundleFile("ZQResource.bundle/image/broken.png", "not an image");
  const struct {
    Dictionary info;
    bool hasIcon;
  } cases[] = {
      {{{"icon", "sale.png"}}, true},
      {{{"icon", "missing.png"}, {"zq_advert_icon", "default.png"}}, true},
      {{{"icon", "broken.png"}, {"zq_advert_icon", "default.png"}}, true},
      {{{"zq_advert_icon", "default.png"}}, true},
      {{{"icon", "missing.png"}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    auto banner = makeBanner(c.info);
    auto icon = std::dynamic_pointer_cast<platform::ImageView>(banner->subviews()[0]);
    // The image view is there in every case; only its image is null when neither name gives a
    // picture.
    EXPECT_EQ(icon->image() != nullptr, c.hasIcon) << platform::Value(c.info).describe();
  }
}

TEST_F(ZQAdvertButtonTest, TapRemovesTheBannerThenCallsTheHandler) {
  std::vector<bool> stillPlaced;
  std::weak_ptr<ZQAdvertButton> weak;
  {
    // The handler notes whether the parent still has subviews at the moment it runs. One entry of
    // false therefore proves both a single call and the order, removal first.
    auto banner = makeBanner({{"height", 60}}, [&] { stillPlaced.push_back(!parent_->subviews().empty()); });
    weak = banner;
  }
  // The parent holds the only reference: the tap must survive losing it.
  weak.lock()->sendActions(platform::ControlEvent::kTouchUpInside);
  EXPECT_EQ(stillPlaced, (std::vector<bool>{false}));
  EXPECT_TRUE(parent_->subviews().empty());
  // Expired means that neither the parent nor the stored handler still owns the banner.
  EXPECT_TRUE(weak.expired());
}

TEST_F(ZQAdvertButtonTest, WithoutAHandlerATapDoesNothing) {
  auto banner = makeBanner({{"height", 60}});
  banner->sendActions(platform::ControlEvent::kTouchUpInside);
  // Without a handler the tap does not even remove the banner.
  EXPECT_EQ(parent_->subviews(), (std::vector<std::shared_ptr<View>>{banner}));
}

TEST_F(ZQAdvertButtonTest, AttributedStringReadsTheHtml) {
  auto banner = makeBanner({});
  // The span tags vanish, the entity becomes a plain ampersand and the line break tag becomes a
  // newline.
  EXPECT_EQ(banner->attributedStringWithHTMLString("<span>a&amp;b</span><br>c").string(), "a&b\nc");
}

}  // namespace
