/*
 * Drives the shared application object through its lifecycle, remote notification registration,
 * windows and URL opening, and checks what reaches the delegate, the notification center, the
 * records and the system log. The delegate and the observers write into one journal, which makes
 * the order between a delegate call and its notification visible. Device settings script the
 * launch options, the insets and the installed apps. Callbacks of the newer open call arrive when
 * the main loop runs, so those tests run it before they look.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/notifications/RemoteNotificationLaunch.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

// Writes every delegate call, and every lifecycle notification posted after it, into one
// journal, so that tests see the order of both.
class JournalDelegate : public ApplicationDelegate {
 public:
  // Keeps a reference to the caller's journal, which must outlive every later call to this
  // delegate.
  explicit JournalDelegate(std::vector<std::string>& journal) : journal_(journal) {}

  bool didFinishLaunching(const Dictionary& options) override {
    journal_.push_back("didFinishLaunching");
    launchOptions = options;
    return launchAnswer;
  }
  void applicationWillResignActive() override { journal_.push_back("willResignActive"); }
  void applicationDidEnterBackground() override { journal_.push_back("didEnterBackground"); }
  void applicationWillEnterForeground() override { journal_.push_back("willEnterForeground"); }
  void applicationDidBecomeActive() override {
    journal_.push_back("didBecomeActive");
    // Lets a test of run() come back: the loop would otherwise have no one to end it.
    if (quitOnActivation) MainLoop::main().quit();
  }
  void applicationWillTerminate() override { journal_.push_back("willTerminate"); }
  bool openURL(const Url& url, const Dictionary&) override {
    journal_.push_back("openURL " + url.text);
    // Answers true, so a test can tell this answer from the false given when there is no delegate.
    return true;
  }
  void didRegisterForRemoteNotificationsWithDeviceToken(const Data& token) override {
    tokens.push_back(token);
  }

  bool launchAnswer = true;
  bool quitOnActivation = false;
  Dictionary launchOptions;
  std::vector<Data> tokens;

 private:
  std::vector<std::string>& journal_;
};

// Joins the delegate's journal with observers for the six lifecycle notifications. The delegate is
// made but not installed: a test passes it to setDelegate() or run(), or leaves it out to see the
// behaviour without one.
class ApplicationTest : public TestDeviceFixture {
 protected:
  ApplicationTest() {
    delegate_ = std::make_shared<JournalDelegate>(journal_);
    for (const char* name : {kApplicationDidFinishLaunching, kApplicationDidBecomeActive,
                             kApplicationWillResignActive, kApplicationDidEnterBackground,
                             kApplicationWillEnterForeground, kApplicationWillTerminate}) {
      tokens_.push_back(NotificationCenter::defaultCenter().addObserver(
          name, [this](const Notification& n) {
            // The prefix keeps notifications apart from delegate calls in the shared journal.
            journal_.push_back("posted " + n.name);
            if (n.name == kApplicationDidFinishLaunching) launchUserInfo_ = n.userInfo;
          }));
    }
  }
  ~ApplicationTest() override {
    // The default center is shared and outlives the fixture, and the observers capture this. One
    // left registered would write into a destroyed journal on the next post.
    for (uint64_t token : tokens_) NotificationCenter::defaultCenter().removeObserver(token);
  }

  Application& application() { return Application::shared(); }

  TestApplication app_;
  // Declared before the delegate that refers to it, so it is constructed first and destroyed last.
  std::vector<std::string> journal_;
  std::shared_ptr<JournalDelegate> delegate_;
  Dictionary launchUserInfo_;
  std::vector<uint64_t> tokens_;
};

// --- Lifecycle ------------------------------------------------------------------------------

TEST_F(ApplicationTest, EachEventCallsTheDelegateThenPostsItsNotificationAndSetsTheState) {
  application().setDelegate(delegate_);
  // Each row pairs an event with its delegate call, its notification and the state it must leave
  // behind. For example, enterForeground leads to inactive, and active is reached through activate
  // alone among these events.
  const struct {
    void (Application::*event)();
    const char* delegateCall;
    const char* notification;
    Application::State state;
  } cases[] = {
      {&Application::activate, "didBecomeActive", kApplicationDidBecomeActive, Application::State::kActive},
      {&Application::resignActive, "willResignActive", kApplicationWillResignActive, Application::State::kInactive},
      {&Application::enterBackground, "didEnterBackground", kApplicationDidEnterBackground, Application::State::kBackground},
      {&Application::enterForeground, "willEnterForeground", kApplicationWillEnterForeground, Application::State::kInactive},
      {&Application::terminate, "willTerminate", kApplicationWillTerminate, Application::State::kNotRunning},
  };
  for (const auto& c : cases) {
    // The application carries its state from row to row, but the journal starts empty, so each
    // comparison sees the two entries of one event.
    journal_.clear();
    (application().*c.event)();
    EXPECT_EQ(journal_, (std::vector<std::string>{c.delegateCall, std::string("posted ") + c.notification}));
    EXPECT_EQ(application().applicationState(), c.state) << c.delegateCall;
  }
}

TEST_F(ApplicationTest, LaunchHandsTheOptionsToDelegateAndNotificationAndAnswersTheDelegate) {
  application().setDelegate(delegate_);
  // The default answer is true, so false shows that launch() passes on what the delegate said.
  delegate_->launchAnswer = false;
  const Dictionary options{{kLaunchOptionsRemoteNotificationKey, Dictionary{{"aps", "x"}}}};

  EXPECT_FALSE(application().launch(options));
  EXPECT_EQ(journal_, (std::vector<std::string>{"didFinishLaunching",
                                                std::string("posted ") + kApplicationDidFinishLaunching}));
  EXPECT_EQ(delegate_->launchOptions, options);
  EXPECT_EQ(launchUserInfo_, options);
  // Launching stops at inactive, and a separate activate() is needed to become active.
  EXPECT_EQ(application().applicationState(), Application::State::kInactive);
}

TEST_F(ApplicationTest, EventsWithoutDelegateStillPostAndAnswerDefaults) {
  EXPECT_TRUE(application().launch({}));
  application().activate();
  // Without a delegate the defaults differ: launching answers true, while opening a URL and
  // continuing an activity answer false because nobody handled them.
  EXPECT_FALSE(application().openURLFromOutside(Url{"fb1://x"}, {}));
  EXPECT_FALSE(application().continueUserActivity({}));
  EXPECT_EQ(journal_, (std::vector<std::string>{std::string("posted ") + kApplicationDidFinishLaunching,
                                                std::string("posted ") + kApplicationDidBecomeActive}));
}

TEST_F(ApplicationTest, RunLaunchesWithTheDeviceOptionsActivatesAndTerminatesAfterTheLoopQuits) {
  // run() takes no options from its caller, so a launch from a notification is scripted as a
  // device setting and must turn up in the delegate's launch options.
  testDevice.device().setSettingForTesting("launchRemoteNotification", Dictionary{{"id", 7}});
  // Must be set before run(), which does not return until the main loop quits.
  delegate_->quitOnActivation = true;

  EXPECT_EQ(application().run(delegate_), 0);

  EXPECT_EQ(journal_, (std::vector<std::string>{
                          "didFinishLaunching", std::string("posted ") + kApplicationDidFinishLaunching,
                          "didBecomeActive", std::string("posted ") + kApplicationDidBecomeActive,
                          "willTerminate", std::string("posted ") + kApplicationWillTerminate}));
  // The key is spelled out instead of using the constant, so a change to its text fails here.
  EXPECT_EQ(delegate_->launchOptions["UIApplicationLaunchOptionsRemoteNotificationKey"],
            Value(Dictionary{{"id", 7}}));
  // run() installs the delegate itself, as no setDelegate() call came before it.
  EXPECT_EQ(application().delegate(), delegate_);
}

TEST_F(ApplicationTest, OpenURLFromOutsideGoesToTheDelegate) {
  application().setDelegate(delegate_);
  EXPECT_TRUE(application().openURLFromOutside(Url{"fb123://authorize"}, {}));
  EXPECT_EQ(journal_, (std::vector<std::string>{"openURL fb123://authorize"}));
}

// --- Remote notifications and badge -----------------------------------------------------------

TEST_F(ApplicationTest, DeviceTokenReachesTheDelegateOnlyAfterRegistration) {
  application().setDelegate(delegate_);
  const Data token{0xde, 0xad};

  // A token that arrives before registration is refused and not kept for later: after registering,
  // the delegate has exactly the one token from the second delivery.
  EXPECT_FALSE(application().deliverDeviceToken(token));
  EXPECT_TRUE(delegate_->tokens.empty());

  application().registerForRemoteNotifications();
  // Registration takes effect within the call and leaves one record, without any turn of the main
  // loop.
  EXPECT_TRUE(application().isRegisteredForRemoteNotifications());
  EXPECT_EQ(app_.records(kRecordRegisterForRemoteNotifications).size(), 1u);
  EXPECT_TRUE(application().deliverDeviceToken(token));
  EXPECT_EQ(delegate_->tokens, (std::vector<Data>{token}));
}

TEST_F(ApplicationTest, BadgeNumberIsKeptAndResetForTests) {
  application().setApplicationIconBadgeNumber(5);
  EXPECT_EQ(application().applicationIconBadgeNumber(), 5);
  application().resetForTesting();
  EXPECT_EQ(application().applicationIconBadgeNumber(), 0);
}

// --- Windows ----------------------------------------------------------------------------------

TEST_F(ApplicationTest, WindowsAreListedInOrderOfMakingWhileTheyLive) {
  auto first = std::make_shared<Window>();
  auto second = std::make_shared<Window>();
  // A window enters the list by being constructed, with no call to show it. It starts hidden and
  // does not become key by itself.
  EXPECT_EQ(application().windows(), (std::vector<std::shared_ptr<Window>>{first, second}));
  EXPECT_EQ(application().keyWindow(), nullptr);
  EXPECT_TRUE(first->isHidden());

  // This drops the last owner. The window leaves the list, so the application must not hold a
  // strong reference to it.
  first.reset();
  EXPECT_EQ(application().windows(), (std::vector<std::shared_ptr<Window>>{second}));
}

TEST_F(ApplicationTest, MakeKeyAndVisibleShowsRecordsAndLosesKeyWhenDestroyed) {
  auto root = std::make_shared<ViewController>();
  auto window = std::make_shared<Window>();
  window->setRootViewController(root);
  // Capture starts after the root is set, so the comparison below covers the single line written
  // by makeKeyAndVisible().
  ScopedSystemLogCapture log;

  window->makeKeyAndVisible();

  EXPECT_FALSE(window->isHidden());
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(application().keyWindow(), window);
  const auto shown = app_.records(kRecordWindowShown);
  ASSERT_EQ(shown.size(), 1u);
  // Descriptions stand for the objects in the record and in the log, so both must name the same
  // window and root controller.
  EXPECT_EQ(shown[0].details["window"], Value(window->description()));
  EXPECT_EQ(shown[0].details["rootViewController"], Value(root->description()));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Application window: window=\"" + window->description() +
                                                   "\", rootViewController=\"" + root->description() + "\""}));

  // The key window is not kept alive by the application either: once its owner lets go,
  // keyWindow() answers null.
  window.reset();
  EXPECT_EQ(application().keyWindow(), nullptr);
}

TEST_F(ApplicationTest, RootViewControllerViewIsTheWindowsSubviewAndIsReplaced) {
  auto window = std::make_shared<Window>();
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();

  window->setRootViewController(first);
  // Setting the root controller adds its view to the window straight away, without the window
  // being shown.
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<View>>{first->view()}));
  EXPECT_EQ(window->subviews()[0]->viewController(), first);

  window->setRootViewController(second);
  EXPECT_EQ(window->rootViewController(), second);
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<View>>{second->view()}));
  // Replacing the root must also detach the old view. If it kept its superview, the old
  // controller's view would still claim a place in the window.
  EXPECT_EQ(first->view()->superview(), nullptr);
}

TEST_F(ApplicationTest, SafeAreaInsetsComeFromTheDeviceWithThePhoneDefault) {
  auto window = std::make_shared<Window>();
  EXPECT_EQ(window->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
  // The setting changes after the window was made and the next call sees it, so the insets are
  // read on each call. Sides missing from the dictionary count as 0, which gives 20 at the top and
  // 0 elsewhere instead of the default 47 and 34.
  testDevice.device().setSettingForTesting("safeAreaInsets", Dictionary{{"top", 20}, {"bottom", 0}});
  EXPECT_EQ(window->safeAreaInsets(), (EdgeInsets{20, 0, 0, 0}));
}

// --- Opening URLs -----------------------------------------------------------------------------

TEST_F(ApplicationTest, CanOpenBuiltInSchemesAndThoseOfInstalledApps) {
  testDevice.device().setSettingForTesting("installedApps", Array{"fb123", "LINE3RDP"});
  const struct {
    const char* url;
    bool canOpen;
  } cases[] = {
      {"https://example.com/a?b=1", true},
      {"HTTP://example.com", true},
      {kOpenSettingsURLString, true},
      {"fb123://authorize", true},
      {"line3rdp.com.x://y", false},  // another scheme that only begins alike
      {"Line3rdp://auth", true},
      {"weixin://x", false},
      {"example.com/path", false},   // no scheme
      {"1ab://x", false},            // a scheme begins with a letter
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(application().canOpenURL(Url{c.url}), c.canOpen) << c.url;
  }
}

TEST_F(ApplicationTest, OpenRecordsEveryURLAndAnswersLaterOnTheMainLoop) {
  std::vector<bool> answers;
  application().open(Url{"https://example.com"}, {}, [&](bool ok) { answers.push_back(ok); });
  application().open(Url{"weixin://x"}, {}, [&](bool ok) { answers.push_back(ok); });
  // Neither callback may run inside open(), so a caller can finish its own work before the answer
  // comes.
  EXPECT_TRUE(answers.empty());

  app_.runMainLoop();

  // The answers keep the order of the calls, and a URL that cannot be opened still gets its
  // callback, with false.
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  const auto opened = app_.records(kRecordOpenURL);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].details, (Dictionary{{"url", "https://example.com"}, {"success", true}}));
  // A failed attempt is recorded too, with success set to false, so the records list attempts and
  // not just successes.
  EXPECT_EQ(opened[1].details, (Dictionary{{"url", "weixin://x"}, {"success", false}}));
}

TEST_F(ApplicationTest, TheOlderOpenCallAnswersAtOnceAndIsRecorded) {
  ScopedSystemLogCapture log;
  // This call returns its answer directly and needs no turn of the loop, yet it leaves the same
  // kind of record as open().
  EXPECT_TRUE(application().openURL(Url{kOpenSettingsURLString}));
  EXPECT_FALSE(application().openURL(Url{"weixin://x"}));
  EXPECT_EQ(app_.records(kRecordOpenURL).size(), 2u);
  // The log writes the outcome as 1 or 0, and the failed call gets a line as well.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Application openURL: url=\"app-settings:\", success=1",
                                                   "Application openURL: url=\"weixin://x\", success=0"}));
}

}  // namespace
}  // namespace platform
