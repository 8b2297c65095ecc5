#include "sdk/core/ZQSDK_ViewTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Pump.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Application;
using platform::ViewController;
using platform::Window;

std::shared_ptr<ViewController> makeController() { return std::make_shared<ViewController>(); }

// `root` presenting a chain of `length` controllers; returns the chain, root first.
std::vector<std::shared_ptr<ViewController>> presentChain(std::shared_ptr<ViewController> root,
                                                         int length) {
  std::vector<std::shared_ptr<ViewController>> chain{root};
  for (int i = 0; i < length; ++i) {
    auto next = makeController();
    chain.back()->present(next, false);
    chain.push_back(next);
  }
  return chain;
}

class ThrowingWindow : public Window {
 public:
  std::shared_ptr<ViewController> rootViewController() const override {
    throw std::runtime_error("no root");
  }
};

class ThrowingController : public ViewController {
 public:
  std::shared_ptr<ViewController> presentedViewController() const override {
    throw std::runtime_error("lost");
  }
};

class WindowDelegate : public platform::ApplicationDelegate {
 public:
  std::shared_ptr<Window> window() const override {
    if (throws) throw std::runtime_error("window gone");
    return window_;
  }
  std::shared_ptr<Window> window_ = std::make_shared<Window>();
  bool throws = false;
};

class ZQSDK_ViewToolTest : public TestDeviceFixture {
 protected:
  TestApplication app_;
};

// --- Lookups ----------------------------------------------------------------------------------

TEST_F(ZQSDK_ViewToolTest, AppWindowIsTheKeyWindow) {
  EXPECT_EQ(ZQSDK_ViewTool::getAppWindow(), nullptr);
  auto window = app_.showWindow(makeController());
  EXPECT_EQ(ZQSDK_ViewTool::getAppWindow(), window);
}

TEST_F(ZQSDK_ViewToolTest, AKeyWindowAboveTheNormalLevelGivesTheNormalWindowsController) {
  auto game = makeController();
  app_.showWindow(game);
  auto alertRoot = makeController();
  app_.showWindow(alertRoot, platform::kWindowLevelAlert);
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), game);
}

TEST_F(ZQSDK_ViewToolTest, WithoutANormalWindowTheKeyWindowStays) {
  auto statusRoot = makeController();
  app_.showWindow(statusRoot, platform::kWindowLevelStatusBar);
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), statusRoot);
}

TEST_F(ZQSDK_ViewToolTest, TheFirstSubviewDecidesBetweenItsControllerAndTheRoot) {
  auto root = makeController();
  auto window = std::make_shared<Window>();
  window->makeKeyAndVisible();
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), nullptr);  // no subviews

  window->addSubview(std::make_shared<platform::View>());  // belongs to no controller
  window->setRootViewController(root);
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), root);

  auto other = makeController();
  window->insertSubview(other->view(), 0);  // a controller's own view comes first
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), other);
}

TEST_F(ZQSDK_ViewToolTest, NoKeyWindowGivesNone) {
  auto unshown = std::make_shared<Window>();
  unshown->setRootViewController(makeController());
  EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), nullptr);
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), nullptr);
}

TEST_F(ZQSDK_ViewToolTest, PresentedLookupFollowsTheChainForAtMost300Steps) {
  auto root = makeController();
  app_.showWindow(root);
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), root);

  auto chain = presentChain(root, 301);
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), chain[300]);

  chain[3]->dismiss(false);
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), chain[3]);
}

TEST_F(ZQSDK_ViewToolTest, ErrorsInTheLookupsAreLoggedAndAnswerWhatWasReached) {
  {
    auto window = std::make_shared<ThrowingWindow>();
    window->addSubview(std::make_shared<platform::View>());
    window->makeKeyAndVisible();
    platform::ScopedSystemLogCapture log;
    EXPECT_EQ(ZQSDK_ViewTool::getCurrentVC(), nullptr);
    EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"getCurrentVC error-->no root",
                                                     "getCurrentVC error-->no root"}));
  }
  auto root = makeController();
  app_.showWindow(root);
  auto broken = std::make_shared<ThrowingController>();
  root->present(broken, false);
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_ViewTool::getPresentedViewController(), broken);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"getPresentedViewController error:lost"}));
}

// --- Alerts -----------------------------------------------------------------------------------

TEST_F(ZQSDK_ViewToolTest, AlertIsPresentedLaterFromTheEndOfTheWholeChain) {
  auto root = makeController();
  app_.showWindow(root);
  auto chain = presentChain(root, 301);
  auto alert = std::make_shared<platform::AlertController>("title", "message");

  ZQSDK_ViewTool::showAlertWithAlertC(alert);
  EXPECT_EQ(alert->presentingViewController(), nullptr);
  app_.runMainLoop();

  EXPECT_EQ(alert->presentingViewController(), chain[301]);
  const auto alerts = app_.records(platform::kRecordAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].details["animated"], platform::Value(true));
}

TEST_F(ZQSDK_ViewToolTest, AlertWithoutAControllerShowsNothing) {
  ZQSDK_ViewTool::showAlertWithAlertC(std::make_shared<platform::AlertController>("t", "m"));
  app_.runMainLoop();
  EXPECT_TRUE(app_.records(platform::kRecordAlert).empty());
}

TEST_F(ZQSDK_ViewToolTest, AlertFromAnotherThreadIsPresentedOnTheMainThread) {
  auto root = makeController();
  app_.showWindow(root);
  auto alert = std::make_shared<platform::AlertController>("t", "m");
  std::thread caller([alert] { ZQSDK_ViewTool::showAlertWithAlertC(alert); });
  caller.join();
  EXPECT_TRUE(pumpUntil([&] { return alert->presentingViewController() != nullptr; }));
  EXPECT_EQ(alert->presentingViewController(), root);
}

// --- Images -----------------------------------------------------------------------------------

TEST_F(ZQSDK_ViewToolTest, Base64TextBecomesAnImageOnlyWhenItHoldsOne) {
  // "\x89PNG\r\n\x1a\n" and a little more, with a line break in the text.
  auto image = ZQSDK_ViewTool::convertToImageByBase64String(platform::Value("iVBORw0K\nGgoAAAAN"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->format(), platform::Image::Format::kPng);
  EXPECT_EQ(ZQSDK_ViewTool::convertToImageByBase64String(platform::Value("aGVsbG8=")), nullptr);
  EXPECT_EQ(ZQSDK_ViewTool::convertToImageByBase64String(platform::Value()), nullptr);
  EXPECT_EQ(ZQSDK_ViewTool::convertToImageByBase64String(platform::Value(7)), nullptr);
}

// --- Opening other apps -----------------------------------------------------------------------

TEST_F(ZQSDK_ViewToolTest, BlankAddressesAnswerNoAtOnceWithoutOpening) {
  for (const char* blank : {"", "   "}) {
    std::vector<bool> answers;
    ZQSDK_ViewTool::jumpOtherAppWithUrlStr(blank, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false})) << '"' << blank << '"';
  }
  ZQSDK_ViewTool::jumpOtherAppWithUrlStr("", {});  // no block: nothing to answer
  EXPECT_TRUE(app_.records(platform::kRecordOpenURL).empty());
}

TEST_F(ZQSDK_ViewToolTest, AddressesAreOpenedAndAnsweredLaterOnTheMainThread) {
  testDevice.device().setSettingForTesting("installedApps", platform::Array{"fb123"});
  const struct {
    const char* url;
    bool opened;
    bool recorded;
  } cases[] = {
      {"fb123://profile", true, true},
      {"https://example.com", true, true},
      {"weixin://x", false, true},
      {"not a url", false, false},
  };
  for (const auto& c : cases) {
    std::vector<bool> answers;
    const size_t before = app_.records(platform::kRecordOpenURL).size();
    ZQSDK_ViewTool::jumpOtherAppWithUrlStr(c.url, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << c.url;
    app_.runMainLoop();
    EXPECT_EQ(answers, (std::vector<bool>{c.opened})) << c.url;
    EXPECT_EQ(app_.records(platform::kRecordOpenURL).size(), before + (c.recorded ? 1 : 0)) << c.url;
  }
}

TEST_F(ZQSDK_ViewToolTest, BeforeSystem10TheOpenAnswersAtOnce) {
  testDevice.device().setSettingForTesting("systemVersion", "9.3");
  std::vector<bool> answers;
  ZQSDK_ViewTool::jumpOtherAppWithUrlStr("https://example.com", [&](bool ok) { answers.push_back(ok); });
  ZQSDK_ViewTool::jumpOtherAppWithUrlStr("weixin://x", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(app_.records(platform::kRecordOpenURL).size(), 2u);
}

// --- Notch ------------------------------------------------------------------------------------

TEST_F(ZQSDK_ViewToolTest, NotchScreenIsAPhoneOnSystem11WhoseWindowHasABottomSafeArea) {
  const struct {
    const char* name;
    const char* model;
    const char* systemVersion;
    double bottomInset;
    bool notch;
  } cases[] = {
      {"notched phone", "iPhone14,5", "16.4", 34, true},
      {"phone without home indicator", "iPhone8,1", "15.0", 0, false},
      {"iPad with insets", "iPad13,4", "16.4", 20, false},
      {"system 10", "iPhone14,5", "10.3", 34, false},
  };
  auto delegate = std::make_shared<WindowDelegate>();
  Application::shared().setDelegate(delegate);
  for (const auto& c : cases) {
    testDevice.device().setSettingForTesting("model", c.model);
    testDevice.device().setSettingForTesting("systemVersion", c.systemVersion);
    testDevice.device().setSettingForTesting("safeAreaInsets",
                                             platform::Dictionary{{"bottom", c.bottomInset}});
    EXPECT_EQ(ZQSDK_ViewTool::isIPhoneNotchScreen(), c.notch) << c.name;
  }
}

TEST_F(ZQSDK_ViewToolTest, NotchTestWithoutWindowOrWithAnErrorAnswersNo) {
  EXPECT_FALSE(ZQSDK_ViewTool::isIPhoneNotchScreen());  // no delegate

  auto delegate = std::make_shared<WindowDelegate>();
  delegate->window_ = nullptr;
  Application::shared().setDelegate(delegate);
  EXPECT_FALSE(ZQSDK_ViewTool::isIPhoneNotchScreen());

  delegate->throws = true;
  platform::ScopedSystemLogCapture log;
  EXPECT_FALSE(ZQSDK_ViewTool::isIPhoneNotchScreen());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"isIPhoneNotchScreen-->error:window gone"}));
}

}  // namespace
