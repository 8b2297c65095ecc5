/*
 * Checks how views, buttons and labels behave when the tree of views changes under them.
 * Superviews share ownership of their subviews, so adding a view elsewhere must also take it out
 * of its former list, and two cases let go of their own pointer to leave the superview holding the
 * view. They then remove it from inside the tree and look at what is left.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform {
namespace {

using Views = std::vector<std::shared_ptr<View>>;

TEST(ViewTest, AViewHasOneSuperviewAndMovesWhenAddedElsewhere) {
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto child = std::make_shared<View>();
  auto other = std::make_shared<View>();

  a->addSubview(child);
  // Index 0 puts the later view in front, giving {other, child}.
  a->insertSubview(other, 0);
  EXPECT_EQ(a->subviews(), (Views{other, child}));
  EXPECT_EQ(child->superview(), a);

  b->addSubview(child);
  EXPECT_EQ(a->subviews(), (Views{other}));
  EXPECT_EQ(b->subviews(), (Views{child}));
  EXPECT_EQ(child->superview(), b);

  b->insertSubview(other, 99);  // clamped to the end
  EXPECT_EQ(b->subviews(), (Views{child, other}));

  child->removeFromSuperview();
  EXPECT_EQ(b->subviews(), (Views{other}));
  EXPECT_EQ(child->superview(), nullptr);
  child->removeFromSuperview();  // no superview: nothing happens

  a->addSubview(a);  // not into itself
  EXPECT_TRUE(a->subviews().empty());
}

TEST(ViewTest, RemovingTheLastOwnedViewFromItsSuperviewIsSafe) {
  auto parent = std::make_shared<View>();
  std::weak_ptr<View> weak;
  {
    auto child = std::make_shared<View>();
    weak = child;
    parent->addSubview(child);
  }
  // The temporary from lock() owns the view until the statement ends, so it outlives its own
  // removal and has expired by the next line.
  weak.lock()->removeFromSuperview();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(parent->subviews().empty());
}

TEST(ViewTest, ButtonRunsTheActionsOfTheEventInOrderAndSurvivesLosingItsOwner) {
  auto parent = std::make_shared<View>();
  std::vector<int> calls;
  {
    auto button = std::make_shared<Button>();
    button->addAction(ControlEvent::kTouchUpInside, [&] { calls.push_back(1); });
    // A raw pointer is captured because a shared one, stored in the button's own actions, would
    // keep the button alive through itself.
    button->addAction(ControlEvent::kTouchUpInside, [&, raw = button.get()] {
      raw->removeFromSuperview();  // drops the last owner while the tap runs
      calls.push_back(2);
    });
    button->addAction(ControlEvent::kTouchUpInside, [&] { calls.push_back(3); });
    parent->addSubview(button);
  }
  std::static_pointer_cast<Button>(parent->subviews()[0])->sendActions(ControlEvent::kTouchUpInside);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(parent->subviews().empty());
}

TEST(ViewTest, LabelTextFollowsItsAttributedText) {
  auto label = std::make_shared<Label>();
  label->setAttributedText(AttributedString("hello"));
  EXPECT_EQ(label->text(), "hello");
  label->setText("bye");
  EXPECT_EQ(label->attributedText().string(), "bye");
}

}  // namespace
}  // namespace platform
