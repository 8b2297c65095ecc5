/*
 * Checks how view controllers present and dismiss one another, how alerts answer taps, and how
 * navigation and tab containers track their current child. Links between controllers change within
 * the call, while completions and button handlers wait for the main loop, so tests look both
 * before and after running it. The application's records and the system log show what a user would
 * have seen, and a refused presentation leaves a log line but no record.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

// Holds the test application, through which the tests run the main loop and read the records.
class ViewControllerTest : public TestDeviceFixture {
 protected:
  TestApplication app_;
};

std::shared_ptr<ViewController> makeController() { return std::make_shared<ViewController>(); }

// --- Presentation -----------------------------------------------------------------------------

TEST_F(ViewControllerTest, PresentShowsAtOnceRecordsAndCompletesOnTheMainLoop) {
  auto base = makeController();
  auto sheet = makeController();
  bool completed = false;

  base->present(sheet, true, [&] { completed = true; });

  // Both ends of the link are set before present() returns, although the presentation was asked to
  // be animated.
  EXPECT_EQ(base->presentedViewController(), sheet);
  EXPECT_EQ(sheet->presentingViewController(), base);
  EXPECT_FALSE(completed);
  app_.runMainLoop();
  EXPECT_TRUE(completed);
  const auto presented = app_.records(kRecordPresent);
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].details, (Dictionary{{"controller", sheet->description()},
                                              {"from", base->description()},
                                              {"animated", true}}));
}

TEST_F(ViewControllerTest, PresentRefusesWhatCannotBeShownWithALogLineOnly) {
  auto base = makeController();
  auto shown = makeController();
  auto elsewhere = makeController();
  auto presentedElsewhere = makeController();
  auto presenter = makeController();
  elsewhere->present(presentedElsewhere, false);
  // No local variable holds this sheet, so the presenter itself has to keep it alive for the
  // "presenting another" case to apply.
  presenter->present(makeController(), false);
  // Counted after the two presentations above, which leave records of their own, so any growth
  // would come from the refused calls.
  const size_t recordsBefore = Application::shared().records().size();

  const struct {
    const char* name;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> controller;
  } cases[] = {
      {"none", base, nullptr},
      {"itself", base, base},
      {"already presented", base, presentedElsewhere},
      {"presenting another", base, presenter},
      {"from a presenter", elsewhere, shown},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the count of one line belongs to that case alone.
    ScopedSystemLogCapture log;
    bool completed = false;
    c.from->present(c.controller, true, [&] { completed = true; });
    // Running the loop shows that the completion was dropped and not merely put off.
    app_.runMainLoop();
    EXPECT_FALSE(completed) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.lines()[0].starts_with("Application: cannot present")) << log.lines()[0];
  }
  EXPECT_EQ(Application::shared().records().size(), recordsBefore);
  EXPECT_EQ(base->presentedViewController(), nullptr);
  // A refused call must leave the existing presentation as it was.
  EXPECT_EQ(elsewhere->presentedViewController(), presentedElsewhere);
}

TEST_F(ViewControllerTest, DismissTakesThePresentedControllerAwayWithEverythingAboveIt) {
  // Builds the chain base, middle, top in both rounds, then dismisses from the base in the first
  // and from the middle in the second.
  for (bool fromPresented : {false, true}) {
    auto base = makeController();
    auto middle = makeController();
    auto top = makeController();
    base->present(middle, false);
    middle->present(top, false);
    bool completed = false;

    (fromPresented ? middle : base)->dismiss(true, [&] { completed = true; });

    // Asked of the middle one, which presents the top one, it takes the top one away only.
    if (fromPresented) {
      EXPECT_EQ(base->presentedViewController(), middle);
      EXPECT_EQ(middle->presentedViewController(), nullptr);
      EXPECT_EQ(top->presentingViewController(), nullptr);
    } else {
      EXPECT_EQ(base->presentedViewController(), nullptr);
      EXPECT_EQ(middle->presentingViewController(), nullptr);
      // Removing the middle one also cuts its link to the top one, so no part of the chain stays
      // joined off screen.
      EXPECT_EQ(middle->presentedViewController(), nullptr);
      EXPECT_EQ(top->presentingViewController(), nullptr);
    }
    EXPECT_FALSE(completed);
    app_.runMainLoop();
    EXPECT_TRUE(completed);
  }
  const auto dismissed = app_.records(kRecordDismiss);
  // One record per dismiss() call: the first round takes two controllers away but adds a single
  // record.
  ASSERT_EQ(dismissed.size(), 2u);
  EXPECT_EQ(dismissed[0].details["animated"], Value(true));
}

TEST_F(ViewControllerTest, APresentedControllerDismissesItself) {
  auto base = makeController();
  auto sheet = makeController();
  base->present(sheet, false);
  // The sheet presents nothing, so the call falls through to its presenter and removes the sheet
  // itself.
  sheet->dismiss(false);
  EXPECT_EQ(base->presentedViewController(), nullptr);
  ASSERT_EQ(app_.records(kRecordDismiss).size(), 1u);
  EXPECT_EQ(app_.records(kRecordDismiss)[0].details["controller"], Value(sheet->description()));
}

TEST_F(ViewControllerTest, DismissWithNothingToDismissChangesNothingButCompletes) {
  auto alone = makeController();
  bool completed = false;
  // Callers may rely on the completion even when there is nothing to take away. The missing record
  // shows that no dismissal took place.
  alone->dismiss(true, [&] { completed = true; });
  app_.runMainLoop();
  EXPECT_TRUE(completed);
  EXPECT_TRUE(app_.records(kRecordDismiss).empty());
}

// --- Alerts -----------------------------------------------------------------------------------

TEST_F(ViewControllerTest, PresentingAnAlertRecordsItsTexts) {
  auto base = makeController();
  auto alert = std::make_shared<AlertController>("提示", "网络异常");
  alert->addAction({"OK"});
  alert->addAction({"Cancel", AlertAction::Style::kCancel});
  ScopedSystemLogCapture log;

  base->present(alert, true);

  // An alert is filed under its own kind of record, so code that counts ordinary presentations
  // does not see it.
  EXPECT_TRUE(app_.records(kRecordPresent).empty());
  const auto alerts = app_.records(kRecordAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].details["title"], Value("提示"));
  EXPECT_EQ(alerts[0].details["message"], Value("网络异常"));
  EXPECT_EQ(alerts[0].details["style"], Value("alert"));
  // Titles are listed in the order they were added. The cancel style does not move its button.
  EXPECT_EQ(alerts[0].details["actions"], Value(Array{"OK", "Cancel"}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("title=\"提示\", message=\"网络异常\", style=\"alert\", actions=[\"OK\", \"Cancel\"]"),
            std::string::npos)
      << log.lines()[0];
}

TEST_F(ViewControllerTest, TappingAnAlertButtonDismissesItThenRunsItsHandler) {
  auto base = makeController();
  auto alert = std::make_shared<AlertController>("t", "m");
  std::vector<std::string> taps;
  // The handler looks at the base when it runs, so the text it stores proves whether the alert had
  // already been taken down.
  alert->addAction({"Yes", AlertAction::Style::kDefault, [&] {
                      taps.push_back(base->presentedViewController() ? "still shown" : "gone");
                    }});
  // A tap counts only while the alert is presented. Here it is refused, and the handler is not
  // queued for later.
  EXPECT_FALSE(alert->tapAction(0));  // not on screen

  base->present(alert, false);
  // The alert has one button, so index 1 is out of range. The refusal leaves the alert up, and the
  // valid tap after it still works.
  EXPECT_FALSE(alert->tapAction(1));  // no such button
  EXPECT_TRUE(alert->tapAction(0));
  // An accepted tap answers true at once, but the handler waits for the main loop.
  EXPECT_TRUE(taps.empty());
  app_.runMainLoop();
  EXPECT_EQ(taps, (std::vector<std::string>{"gone"}));
}

// --- Containers -------------------------------------------------------------------------------

TEST_F(ViewControllerTest, NavigationControllerStackAndVisibleController) {
  auto root = makeController();
  auto pushed = makeController();
  auto navigation = std::make_shared<NavigationController>(root);
  EXPECT_EQ(navigation->kind(), ViewController::Kind::kNavigation);
  EXPECT_EQ(navigation->topViewController(), root);
  // With one controller on the stack, popping returns null and leaves it there, so the stack does
  // not become empty this way.
  EXPECT_EQ(navigation->popViewController(false), nullptr);  // the root stays

  navigation->pushViewController(pushed, true);
  EXPECT_EQ(navigation->children(), (std::vector<std::shared_ptr<ViewController>>{root, pushed}));
  EXPECT_EQ(navigation->visibleViewController(), pushed);

  auto modal = makeController();
  navigation->present(modal, false);
  // A presented controller covers the stack: it becomes the visible one, while the top of the
  // stack is unchanged.
  EXPECT_EQ(navigation->visibleViewController(), modal);
  EXPECT_EQ(navigation->topViewController(), pushed);

  // Popping works on the stack even while the modal is presented, and returns the controller it
  // removed.
  EXPECT_EQ(navigation->popViewController(false), pushed);
  EXPECT_EQ(navigation->topViewController(), root);
  // A navigation controller made without a root has nothing to show and answers null.
  EXPECT_EQ(std::make_shared<NavigationController>()->visibleViewController(), nullptr);

  navigation->setNavigationBarHidden(true, false);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(ViewControllerTest, TabBarSelection) {
  auto tabs = std::make_shared<TabBarController>();
  EXPECT_EQ(tabs->selectedViewController(), nullptr);
  auto a = makeController();
  auto b = makeController();
  tabs->setViewControllers({a, b});
  // Setting the tabs selects the first one without a call to setSelectedIndex().
  EXPECT_EQ(tabs->selectedViewController(), a);
  tabs->setSelectedIndex(1);
  EXPECT_EQ(tabs->selectedViewController(), b);
  // Two tabs allow indexes 0 and 1, so 5 leaves the selection at 1 instead of being clamped or
  // clearing it.
  tabs->setSelectedIndex(5);  // ignored
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  // The selected index was 1, which no longer exists in a list of one.
  tabs->setViewControllers({a});  // the selection falls back to the first tab
  EXPECT_EQ(tabs->selectedViewController(), a);
}

TEST_F(ViewControllerTest, TheRootViewIsMadeOnceAndKnowsItsController) {
  auto controller = makeController();
  // The view is made by the first call to view(), so asking whether it is loaded must not create
  // it.
  EXPECT_FALSE(controller->isViewLoaded());
  std::shared_ptr<View> view = controller->view();
  EXPECT_TRUE(controller->isViewLoaded());
  // Later calls return the same object, so anything added to the view stays there.
  EXPECT_EQ(controller->view(), view);
  EXPECT_EQ(view->viewController(), controller);
  // A view that no controller made has no controller to name.
  EXPECT_EQ(std::make_shared<View>()->viewController(), nullptr);
}

}  // namespace
}  // namespace platform
