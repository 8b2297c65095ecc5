#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "tests/support/TestApplication.h"

namespace {

using platform::Dictionary;
using platform::Notification;
using platform::NotificationCenter;
using platform::Value;

using LifeCycleOp = ZQSDK_AppLifeCycle_Protocol::Operation;
using DelegateOp = ZQSDK_AppDelegate_Protocol::Operation;

// Answers the operations it is given and writes down each call with its notification.
class Recorder : public ZQSDK_AppLifeCycle_Protocol, public ZQSDK_AppDelegate_Protocol {
 public:
  Recorder(std::set<LifeCycleOp> lifeCycle, std::set<DelegateOp> delegate)
      : lifeCycle_(std::move(lifeCycle)), delegate_(std::move(delegate)) {}

  bool answers(LifeCycleOp operation) const override { return lifeCycle_.contains(operation); }
  bool answers(DelegateOp operation) const override { return delegate_.contains(operation); }

  void didFinishLaunching(const Notification& n) override { note("didFinishLaunching", n); }
  void didBecomeActive(const Notification& n) override { note("didBecomeActive", n); }
  void willResignActive(const Notification& n) override { note("willResignActive", n); }
  void didEnterBackground(const Notification& n) override { note("didEnterBackground", n); }
  void willEnterForeground(const Notification& n) override { note("willEnterForeground", n); }
  void willTerminate(const Notification& n) override { note("willTerminate", n); }
  void didRegisterForRemoteNotificationsWithDeviceToken(const Notification& n) override {
    note("didRegisterForRemoteNotificationsWithDeviceToken", n);
  }
  void continueUserActivity(const Notification& n) override { note("continueUserActivity", n); }
  void onOpenURL(const Notification& n) override { note("onOpenURL", n); }
  void otherAppBackUnusual(const Notification& n) override { note("otherAppBackUnusual", n); }
  void userCancleOpenOtherApp(const Notification& n) override { note("userCancleOpenOtherApp", n); }

  std::vector<std::string> calls;
  std::vector<Notification> notifications;

 private:
  void note(const char* operation, const Notification& notification) {
    calls.push_back(operation);
    notifications.push_back(notification);
  }

  std::set<LifeCycleOp> lifeCycle_;
  std::set<DelegateOp> delegate_;
};

const std::set<LifeCycleOp> kAllLifeCycle = {
    LifeCycleOp::kDidFinishLaunching, LifeCycleOp::kDidBecomeActive,    LifeCycleOp::kWillResignActive,
    LifeCycleOp::kDidEnterBackground, LifeCycleOp::kWillEnterForeground, LifeCycleOp::kWillTerminate};
const std::set<DelegateOp> kAllDelegate = {
    DelegateOp::kDidRegisterForRemoteNotificationsWithDeviceToken, DelegateOp::kContinueUserActivity,
    DelegateOp::kOnOpenURL, DelegateOp::kOtherAppBackUnusual, DelegateOp::kUserCancleOpenOtherApp};

const char* const kEveryNotification[] = {
    platform::kApplicationDidFinishLaunching, platform::kApplicationDidBecomeActive,
    platform::kApplicationWillResignActive,   platform::kApplicationDidEnterBackground,
    platform::kApplicationWillEnterForeground, platform::kApplicationWillTerminate,
    "ZQNotification_LifeCyleDidDeviceToken",  "ZQNotification_LifeContiueUserActivity",
    "ZQNotification_LifeCyleOnOpenUrl",       "ZQNotification_OtherAppBackUnusual",
    "ZQNotification_UserCancleOpenOtherApp",
};

void postEveryNotification() {
  for (const char* name : kEveryNotification) NotificationCenter::defaultCenter().post(name);
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, EachOperationAnswersItsOwnNotification) {
  Recorder recorder(kAllLifeCycle, kAllDelegate);
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(&recorder);
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(&recorder);

  postEveryNotification();

  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"didFinishLaunching", "didBecomeActive", "willResignActive",
                                      "didEnterBackground", "willEnterForeground", "willTerminate",
                                      "didRegisterForRemoteNotificationsWithDeviceToken",
                                      "continueUserActivity", "onOpenURL", "otherAppBackUnusual",
                                      "userCancleOpenOtherApp"}));
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&recorder);
  ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(&recorder);
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, AnObjectAnsweringOnlyDidBecomeActiveObservesThatAlone) {
  TestApplication app;
  Recorder recorder({LifeCycleOp::kDidBecomeActive}, {});
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(&recorder);
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(&recorder);

  postEveryNotification();
  platform::Application::shared().activate();  // the application's own activation

  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"didBecomeActive", "didBecomeActive"}));
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&recorder);
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, RegisteringTwiceObservesTwiceAndUnregisteringStopsBoth) {
  Recorder recorder({LifeCycleOp::kWillTerminate}, {DelegateOp::kOnOpenURL});
  for (int i = 0; i < 2; ++i) {
    ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(&recorder);
    ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(&recorder);
  }
  postEveryNotification();
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"willTerminate", "willTerminate", "onOpenURL", "onOpenURL"}));

  // Each kind is removed on its own: the delegate notifications still arrive.
  recorder.calls.clear();
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&recorder);
  postEveryNotification();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"onOpenURL", "onOpenURL"}));

  recorder.calls.clear();
  ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(&recorder);
  postEveryNotification();
  EXPECT_TRUE(recorder.calls.empty());
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, UnregisteringOneObjectLeavesTheOthers) {
  Recorder first({LifeCycleOp::kDidBecomeActive}, {});
  Recorder second({LifeCycleOp::kDidBecomeActive}, {});
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(&first);
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(&second);
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&first);

  NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActive);

  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls.size(), 1u);
  ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&second);
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, ADestroyedObjectIsNoLongerCalled) {
  auto gone = std::make_unique<Recorder>(kAllLifeCycle, kAllDelegate);
  ZQSDK_AppLifeCycle_Listener::registerAppLifeCycleListener(gone.get());
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(gone.get());
  gone.reset();
  // Still observed, these would call into freed memory (reported by the address sanitizer).
  postEveryNotification();
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, TheDeviceTokenIsTheNotificationsObject) {
  Recorder recorder({}, {DelegateOp::kDidRegisterForRemoteNotificationsWithDeviceToken});
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(&recorder);
  const platform::Data token{0x01, 0xab, 0xff};

  ZQSDK_AppLifeCycle_Listener::sendDeviceTokenNotification(token);

  ASSERT_EQ(recorder.notifications.size(), 1u);
  EXPECT_EQ(recorder.notifications[0].name, "ZQNotification_LifeCyleDidDeviceToken");
  EXPECT_EQ(recorder.notifications[0].object, Value(token));
  EXPECT_TRUE(recorder.notifications[0].userInfo.empty());
  ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(&recorder);
}

TEST(ZQSDK_AppLifeCycle_ListenerTest, TheOtherSendsCarryTheirArgumentAsUserInformation) {
  Recorder recorder({}, kAllDelegate);
  ZQSDK_AppLifeCycle_Listener::registerAppDelegateListener(&recorder);
  const Dictionary info{{"url", "fb1://x"}};
  const struct {
    void (*send)(const Dictionary&);
    const char* operation;
  } cases[] = {
      {&ZQSDK_AppLifeCycle_Listener::sendOnOpenUrlNotification, "onOpenURL"},
      {&ZQSDK_AppLifeCycle_Listener::sendContinueUserActivityNotification, "continueUserActivity"},
      {&ZQSDK_AppLifeCycle_Listener::sendOtherAppBackUnusualNotification, "otherAppBackUnusual"},
      {&ZQSDK_AppLifeCycle_Listener::sendUserCancleOpenOtherAppNotification, "userCancleOpenOtherApp"},
  };
  for (const auto& c : cases) {
    recorder.calls.clear();
    recorder.notifications.clear();
    c.send(info);
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{c.operation}));
    EXPECT_TRUE(recorder.notifications[0].object.isAbsent()) << c.operation;
    EXPECT_EQ(recorder.notifications[0].userInfo, info) << c.operation;
  }
  ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(&recorder);
}

}  // namespace
