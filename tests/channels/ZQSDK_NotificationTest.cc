// The local-notification component against the device's user-notification centre: start-up,
// authorization, scheduling and removal, foreground presentation and the forwarding of taps.

#include "sdk/channels/ZQSDK_Notification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/notifications/RemoteNotificationLaunch.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/channels/PushTestSupport.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/Pump.h"
#include "tests/support/ValuePrinter.h"

namespace pushtest {
namespace {

using platform::Dictionary;
using platform::UserNotificationRequest;
using platform::Value;

constexpr uint32_t kBadgeSoundAlert = 7;
constexpr char kNotStarted[] = "本地推送未初始化，请检查";
constexpr char kNotAuthorized[] = "应用未开启通知权限，请进设置--对应应用--打开通知权限";
constexpr char kEmptyParameter[] = "推送参数不能为空-->title/boby为空请检查";

// Counts only lines that equal the text completely, so a longer line containing it does not count.
int64_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The identifier an add gets at the clock's current second.
std::string identifierNow(double seconds = platform::ManualClock::kDefaultStart) {
  // The fraction of a second is cut off, so all adds within the same clock second share this base.
  // The default argument is the manual clock's start, which fits tests that have not advanced it.
  return "local_push_" + std::to_string(static_cast<int64_t>(seconds));
}

// Notifications are authorized by default, so a refusal in a test comes from what that test
// changed. Tests that need another status must set it before start(), as start-up is when
// authorization is requested.
class ZQSDK_NotificationTest : public PushTest {
 protected:
  ZQSDK_NotificationTest() { setSetting("notificationAuthorization", "authorized"); }

  ZQSDK_Notification& component() { return ZQSDK_Notification::shareInstance(); }
  void start() { component().initLocalNotificationWithOption({}); }

  // Adds and waits for the answer.
  Answers::Answer add(const std::string& title, const std::string& subTitle,
                      const std::string& body, int64_t delay = 60,
                      const Value& userInfo = Value()) {
    Answers answers;
    ZQSDK_Notification::addLocalNotificationWithTitle(title, subTitle, body, delay, userInfo,
                                                      answers.sucBlock(), answers.failBlock());
    // The answer may come on the centre's queue, so the helper waits before reading it. only()
    // then gives the one answer, whether success or failure, for the caller to judge.
    EXPECT_TRUE(answers.waitFor());
    return answers.only();
  }

  std::vector<UserNotificationRequest> pending() {
    std::vector<UserNotificationRequest> requests;
    // The centre answers through a callback, and the semaphore turns that into a plain return
    // value. The vector may be read only after the wait, since the callback fills it from
    // elsewhere.
    platform::Semaphore done(0);
    center().getPendingNotificationRequests([&](std::vector<UserNotificationRequest> found) {
      requests = std::move(found);
      done.signal();
    });
    EXPECT_TRUE(done.wait(5));
    return requests;
  }
  std::vector<std::string> pendingIdentifiers() {
    std::vector<std::string> identifiers;
    for (const UserNotificationRequest& request : pending()) identifiers.push_back(request.identifier);
    return identifiers;
  }

  // Every dictionary the receiver block got; the block runs on the main thread.
  std::vector<Dictionary> received;
  void installReceiver() {
    component().setO_notiInfoBlock([this](const Dictionary& info) {
      // received has no lock, so the block must stay on the main thread; this check fails if the
      // component ever forwards from another queue.
      EXPECT_TRUE(platform::MainLoop::main().isMainThread());
      received.push_back(info);
    });
  }
};

TEST_F(ZQSDK_NotificationTest, EveryOperationRefusesUntilStartUpHasRun) {
  struct Case {
    const char* name;
    std::function<void(Answers&)> call;
  };
  // The same three calls run before and after start-up, so the only difference between refusal and
  // success is that start-up has happened.
  const Case cases[] = {
      {"add", [](Answers& a) {
         ZQSDK_Notification::addLocalNotificationWithTitle("t", "", "b", 5, Value(), a.sucBlock(),
                                                           a.failBlock());
       }},
      {"remove one", [](Answers& a) {
         ZQSDK_Notification::removeNotificationWithIdentifierID("local_push_1", a.sucBlock(),
                                                                a.failBlock());
       }},
      {"remove all", [](Answers& a) {
         ZQSDK_Notification::removeAllNotification(a.sucBlock(), a.failBlock());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answers answers;
    c.call(answers);
    // Refused during the call, although notifications are authorized.
    ASSERT_EQ(answers.all().size(), 1u);
    EXPECT_FALSE(answers.only().success);
    EXPECT_EQ(answers.only().code, 80402);
    EXPECT_EQ(answers.only().text, kNotStarted);
  }
  // A refused add must leave nothing behind in the centre, besides answering with a failure.
  EXPECT_TRUE(pending().empty());

  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answers answers;
    c.call(answers);
    // After start-up an answer can arrive later, so this loop waits, unlike the refusals above,
    // which are complete when the call returns. Removing \"local_push_1\" succeeds although no
    // such request was added.
    ASSERT_TRUE(answers.waitFor());
    EXPECT_TRUE(answers.only().success);
  }
}

TEST_F(ZQSDK_NotificationTest, StartUpTakesTheCentreAsksForAuthorizationAndRegistersOnce) {
  // Both captures have to exist before start(), because the authorization result and the
  // repeated-start message are written while or after it runs.
  platform::ScopedSystemLogCapture systemLog;
  SdkLog log;
  start();
  EXPECT_EQ(center().delegate().get(), &component());
  EXPECT_EQ(center().authorizationRequestsForTesting(), std::vector<uint32_t>{15});
  EXPECT_TRUE(platform::Application::shared().isRegisteredForRemoteNotifications());
  // The authorization answer is handled on the centre's queue, so the log is read only after that
  // queue has been drained.
  drain(center());
  EXPECT_EQ(countOf(systemLog.lines(), "request authorization succeeded!"), 1);

  start();
  EXPECT_TRUE(log.contains("本地推送已初始化过"));
  // The list still holds the single request from the first start, so the repeated start returned
  // before asking the user again.
  EXPECT_EQ(center().authorizationRequestsForTesting(), std::vector<uint32_t>{15});
}

TEST_F(ZQSDK_NotificationTest, AFailedAuthorizationRequestIsNotReportedAsSuccess) {
  setSetting("notificationAuthorization", "notDetermined");
  setSetting("notificationAuthorizationAnswer", "error");
  platform::ScopedSystemLogCapture systemLog;
  start();
  // Without draining, a count of zero could just mean that the answer had not been handled yet.
  drain(center());
  EXPECT_EQ(countOf(systemLog.lines(), "request authorization succeeded!"), 0);
}

TEST_F(ZQSDK_NotificationTest, OnlyAnAuthorizedStatusLetsAnAddThrough) {
  struct Case {
    const char* status;
    const char* promptAnswer;  // how the start-up prompt is answered while undetermined
    bool added;
  };
  // Only the exact status \"authorized\" counts, so provisional is refused even though the prompt
  // answer is \"grant\". An undetermined status is settled by the prompt during start-up, and
  // denial and error both end in refusal.
  const Case cases[] = {
      {"authorized", "grant", true},       {"denied", "grant", false},
      {"provisional", "grant", false},     {"notDetermined", "grant", true},
      {"notDetermined", "deny", false},    {"notDetermined", "error", false},
  };
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " / " + c.promptAnswer);
    // A device of its own: a fresh centre with no kept answer.
    platform::Device& device =
        platform::Device::open(testDevice.deviceFolder() + "/case-" + std::to_string(++folder));
    // The component remembers that it has started. Without the reset, start() would take the
    // repeated-start path and neither attach to the new device's centre nor ask for authorization
    // there.
    ZQSDK_Notification::resetForTesting();
    device.setSettingForTesting("notificationAuthorization", c.status);
    device.setSettingForTesting("notificationAuthorizationAnswer", c.promptAnswer);
    start();
    // The public permission query and the check inside an add must agree for each status.
    EXPECT_EQ(ZQSDK_Notification::isNotiPermissions(), c.added);
    const Answers::Answer answer = add("title", "", "body");
    EXPECT_EQ(answer.success, c.added);
    if (!c.added) {
      EXPECT_EQ(answer.code, 80403);
      EXPECT_EQ(answer.text, kNotAuthorized);
    }
  }
}

TEST_F(ZQSDK_NotificationTest, AnAddSchedulesTheRequestAndAnswersItsIdentifierOnTheCentresQueue) {
  start();
  // The request's badge is the current icon number plus one, so 4 here becomes the 5 expected
  // below.
  platform::Application::shared().setApplicationIconBadgeNumber(4);
  const Dictionary userInfo{{"level", 3}, {"from", "game"}};
  const Answers::Answer answer = add("标题", "副标题", "正文", 90, userInfo);
  ASSERT_TRUE(answer.success) << answer.text;
  EXPECT_EQ(answer.text, identifierNow());
  // The success block runs on the centre's queue, so callers must not assume they are back on the
  // thread that made the call.
  EXPECT_NE(answer.thread, std::this_thread::get_id());

  const std::vector<UserNotificationRequest> requests = pending();
  ASSERT_EQ(requests.size(), 1u);
  const UserNotificationRequest& request = requests.front();
  EXPECT_EQ(request.identifier, identifierNow());
  EXPECT_EQ(request.content.title, "标题");
  EXPECT_EQ(request.content.subtitle, "副标题");
  EXPECT_EQ(request.content.body, "正文");
  EXPECT_EQ(Value(request.content.userInfo), Value(userInfo));
  EXPECT_TRUE(request.content.sound);
  EXPECT_EQ(request.content.badge, std::optional<int64_t>(5));
  ASSERT_TRUE(request.trigger.has_value());
  // The trigger must be a time interval, not a push trigger; its 90 is the delay passed to the
  // add, in seconds.
  EXPECT_FALSE(request.trigger->isPush());
  EXPECT_EQ(request.trigger->timeInterval(), 90);
}

TEST_F(ZQSDK_NotificationTest, TheSubtitleAndTheUserInfoAreOptionalButTitleAndBodyAreNot) {
  start();
  const Answers::Answer noSubtitle = add("title", "", "body", 30, Value());
  ASSERT_TRUE(noSubtitle.success);
  ASSERT_EQ(pending().size(), 1u);
  EXPECT_EQ(pending().front().content.subtitle, "");
  EXPECT_TRUE(pending().front().content.userInfo.empty());

  struct Case {
    const char* title;
    const char* body;
  };
  for (const Case& c : {Case{"", "body"}, Case{"title", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string("title '") + c.title + "' body '" + c.body + "'");
    const Answers::Answer answer = add(c.title, "sub", c.body);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, 10102);
    EXPECT_EQ(answer.text, kEmptyParameter);
  }
  // The one request left is the add without subtitle from the start of the test, so none of the
  // three refused adds was scheduled.
  EXPECT_EQ(pending().size(), 1u);
}

TEST_F(ZQSDK_NotificationTest, TheChecksComeInOrderStartUpThenAuthorizationThenParameters) {
  // All checks would fail here, so the code shows which comes first: 80402 before start-up, then
  // 80403 once started but denied. The parameter error 10102 can appear only when both earlier
  // checks have passed.
  Answers beforeStart;
  ZQSDK_Notification::addLocalNotificationWithTitle("", "", "", 0, Value(), beforeStart.sucBlock(),
                                                    beforeStart.failBlock());
  EXPECT_EQ(beforeStart.only().code, 80402);

  setSetting("notificationAuthorization", "denied");
  start();
  EXPECT_EQ(add("", "", "").code, 80403);
}

TEST_F(ZQSDK_NotificationTest, ADelayOfZeroOrLessDeliversAtOnceAndOneSecondWaitsASecond) {
  start();
  for (int64_t delay : {0, -5}) {
    SCOPED_TRACE(delay);
    clock_.advance(1);  // a fresh identifier
    const Answers::Answer answer = add("now", "", "body", delay);
    ASSERT_TRUE(answer.success);
    drain(center());
    // Presentation options exist only for a notification that was delivered in the foreground, so
    // having a value here proves delivery without any further advance of the clock.
    EXPECT_EQ(center().presentationOptionsForTesting(answer.text),
              std::optional<uint32_t>(kBadgeSoundAlert));
  }

  clock_.advance(1);
  const Answers::Answer later = add("later", "", "body", 1);
  ASSERT_TRUE(later.success);
  ASSERT_EQ(pending().size(), 1u);
  ASSERT_TRUE(pending().front().trigger.has_value());
  EXPECT_EQ(pending().front().trigger->timeInterval(), 1);
  // The second is split in two: after 0.9 nothing may have been shown, and the last 0.1 brings the
  // total to 1.0 and triggers the delivery.
  clock_.advance(0.9);
  drain(center());
  EXPECT_EQ(center().presentationOptionsForTesting(later.text), std::nullopt);
  clock_.advance(0.1);
  drain(center());
  EXPECT_EQ(center().presentationOptionsForTesting(later.text),
            std::optional<uint32_t>(kBadgeSoundAlert));
  EXPECT_TRUE(pending().empty());
}

TEST_F(ZQSDK_NotificationTest, AddsWithinOneSecondGetDistinctIdentifiersAndAllStayPending) {
  start();
  std::vector<std::string> identifiers;
  // A request added under an identifier already in use would replace the pending one. The second
  // and third adds in the same second therefore get \"_2\" and \"_3\", and all three stay.
  for (int i = 0; i < 3; ++i) identifiers.push_back(add("t", "", std::to_string(i)).text);
  EXPECT_EQ(identifiers, (std::vector<std::string>{identifierNow(), identifierNow() + "_2",
                                                   identifierNow() + "_3"}));
  EXPECT_EQ(pending().size(), 3u);

  clock_.advance(1);
  // The suffix count starts again with a new second, so this identifier carries no suffix.
  EXPECT_EQ(add("t", "", "next second").text,
            identifierNow(platform::ManualClock::kDefaultStart + 1));
}

TEST_F(ZQSDK_NotificationTest, ARequestTheCentreRefusesAnswersFailureNotSuccess) {
  start();
  // The centre's own code 64 and its message are not passed on. The caller gets 80403, the same
  // code as for missing authorization, so only the text tells the two apart.
  setSetting("notificationAddError", Dictionary{{"code", 64}, {"message", "disk full"}});
  const Answers::Answer answer = add("title", "", "body");
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.code, 80403);
  EXPECT_EQ(answer.text, "添加本地推送失败");
  EXPECT_TRUE(pending().empty());
}

TEST_F(ZQSDK_NotificationTest, RemovingOneTakesOnlyThatPendingRequestAndListsThePendingOnes) {
  start();
  const std::string first = add("a", "", "body").text;
  const std::string second = add("b", "", "body").text;
  platform::ScopedSystemLogCapture systemLog;

  Answers answers;
  ZQSDK_Notification::removeNotificationWithIdentifierID(first, answers.sucBlock(),
                                                         answers.failBlock());
  ASSERT_EQ(answers.all().size(), 1u);  // during the call
  EXPECT_TRUE(answers.only().success);
  EXPECT_EQ(answers.only().text, "删除PushID(" + first + ")本地推送成功");
  // Besides checking the removal, this query waits for the centre to answer, before the system log
  // is searched for the listing below.
  EXPECT_EQ(pendingIdentifiers(), std::vector<std::string>{second});
  // The listing runs on the centre's queue, after the removal here.
  const std::vector<std::string> lines = systemLog.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "UXBPushSDK log: 当前存在的本地通知identifier: " + second),
            lines.end());
}

TEST_F(ZQSDK_NotificationTest, RemovingAnIdentifierThatIsNotPendingStillSucceeds) {
  start();
  const std::string kept = add("a", "", "body").text;
  Answers answers;
  // An unknown identifier is not an error: the caller gets the usual success text with that
  // identifier in it, and the other request stays.
  ZQSDK_Notification::removeNotificationWithIdentifierID("local_push_42", answers.sucBlock(),
                                                         answers.failBlock());
  EXPECT_TRUE(answers.only().success);
  EXPECT_EQ(answers.only().text, "删除PushID(local_push_42)本地推送成功");
  EXPECT_EQ(pendingIdentifiers(), std::vector<std::string>{kept});
}

TEST_F(ZQSDK_NotificationTest, RemovingAllTakesEveryPendingRequestButNoDeliveredOne) {
  start();
  const std::string shown = add("shown", "", "body", 0).text;
  clock_.advance(1);
  add("a", "", "body");
  add("b", "", "body");
  // Draining lets the zero-delay notification be delivered and the two 60-second ones be scheduled
  // before everything is removed, so both kinds exist at that moment.
  drain(center());

  Answers answers;
  ZQSDK_Notification::removeAllNotification(answers.sucBlock(), answers.failBlock());
  EXPECT_TRUE(answers.only().success);
  EXPECT_EQ(answers.only().text, "删除所有本地推送成功");
  EXPECT_TRUE(pending().empty());
  EXPECT_TRUE(center().presentationOptionsForTesting(shown).has_value());
}

TEST_F(ZQSDK_NotificationTest, ATapIsForwardedThreeSecondsLaterWithItsTypeAndEmptyTextsFilled) {
  start();
  installReceiver();
  // Local: delivered at once, without subtitle.
  const std::string local = add("本地标题", "", "本地正文", 0).text;
  drain(center());
  // Remote: arrives through push.
  ASSERT_TRUE(center().simulateRemoteNotification(
      "remote-1", platform::UserNotificationContent{"远程标题", "远程副标题", "远程正文"}));
  drain(center());

  struct Case {
    std::string identifier;
    Dictionary expected;
  };
  // The type is \"1\" for the local notification and \"2\" for the one that came through push. A
  // missing subtitle is forwarded as an empty text, so the receiver always finds the same four
  // keys.
  const Case cases[] = {
      {local, {{"content", "本地正文"}, {"subtitle", ""}, {"title", "本地标题"}, {"type", "1"}}},
      {"remote-1",
       {{"content", "远程正文"}, {"subtitle", "远程副标题"}, {"title", "远程标题"}, {"type", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    received.clear();
    ASSERT_TRUE(center().simulateTap(c.identifier));
    // The tap has to be handled before the clock moves, since the three seconds count from then.
    // Advancing by 2.9 forwards nothing, and another 0.1 makes it due.
    drain(center());
    clock_.advance(2.9);
    EXPECT_TRUE(received.empty());
    clock_.advance(0.1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(Value(received.front()), Value(c.expected));
    EXPECT_EQ(received.front().keys(),
              (std::vector<std::string>{"content", "subtitle", "title", "type"}));
  }
}

TEST_F(ZQSDK_NotificationTest, TheReceiverSetWhenTheThreeSecondsAreOverGetsTheTap) {
  start();
  const std::string first = add("first", "", "body", 0).text;
  clock_.advance(1);
  const std::string second = add("second", "", "body", 0).text;
  drain(center());

  // No receiver when the time is up: dropped for good.
  ASSERT_TRUE(center().simulateTap(first));
  drain(center());
  // The time runs out with no receiver installed, so the tap is discarded. Neither installing one
  // afterwards nor ten more seconds brings it back.
  clock_.advance(3);
  installReceiver();
  clock_.advance(10);
  EXPECT_TRUE(received.empty());

  // A receiver set between the tap and the forwarding receives it.
  component().setO_notiInfoBlock({});
  ASSERT_TRUE(center().simulateTap(second));
  drain(center());
  // The receiver is installed one second after the tap and two more make three. It still gets the
  // tap, because the block is looked up when the delay ends, not when the tap happens.
  clock_.advance(1);
  installReceiver();
  clock_.advance(2);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received.front()["title"], Value("second"));
}

TEST_F(ZQSDK_NotificationTest, AForegroundNotificationIsShownButOnlyATapForwardsIt) {
  start();
  installReceiver();
  const std::string identifier = add("title", "", "body", 0).text;
  drain(center());
  EXPECT_EQ(center().presentationOptionsForTesting(identifier),
            std::optional<uint32_t>(kBadgeSoundAlert));
  // Ten seconds is well beyond the three-second forwarding delay, so silence shows that presenting
  // the notification scheduled no forwarding.
  clock_.advance(10);
  EXPECT_TRUE(received.empty());
}

// The launch from a remote notification reaches the trace server as SDK step 21001.
class ZQSDK_NotificationLaunchTest : public PushTest {
 protected:
  // The base class is built before the sim member, so the configuration may use only the
  // simulator's static constants. Its address is available in the constructor body, where the
  // trace reports are pointed at it.
  ZQSDK_NotificationLaunchTest()
      : PushTest({{"app_id", PublisherSim::kAppId},
                  {"app_secret", PublisherSim::kAppSecret},
                  {"sign_prefix", PublisherSim::kSignPrefix},
                  {"game_id", "g-7"}}) {
    ZQPhpHeartbeat::shareInstance().setO_traceUrl(sim.baseUrl());
  }

  PublisherSim sim;
};

TEST_F(ZQSDK_NotificationLaunchTest, ALaunchFromARemoteNotificationIsReportedOnceDuringStartUp) {
  const Dictionary payload{{"aps", Dictionary{{"alert", "活动开始"}}}, {"id", 9}};
  setSetting("launchRemoteNotification", payload);
  // The payload has to be in the settings first, because the launch options are derived from the
  // device here. The second start-up below receives the same options and must not report them
  // again.
  const Dictionary options = platform::remoteNotificationLaunchOptions(device());
  SdkLog log;
  ZQSDK_Notification::shareInstance().initLocalNotificationWithOption(options);
  ZQSDK_Notification::shareInstance().initLocalNotificationWithOption(options);

  // The report reaches the simulated server some time after start-up returns, so the test pumps
  // until it is there.
  ASSERT_TRUE(pumpUntil([&] { return !sim.stepReports(21001).empty(); }));
  EXPECT_EQ(sim.stepReports(21001).front()["extend"],
            Value("应用启动方式为--点击apn通知进行启动。内容：" + Value(payload).describe()));
  EXPECT_TRUE(log.contains("点击apn通知进行启动-->" + Value(payload).describe()));
  // A step that follows shows the second start-up sent nothing more.
  ZQAnalyticsBiz::SDKAnalyticsReport(90009, Value());
  ASSERT_TRUE(pumpUntil([&] { return !sim.stepReports(90009).empty(); }));
  EXPECT_EQ(sim.stepReports(21001).size(), 1u);
}

TEST_F(ZQSDK_NotificationLaunchTest, AnOrdinaryLaunchReportsNothing) {
  ZQSDK_Notification::shareInstance().initLocalNotificationWithOption({});
  ZQAnalyticsBiz::SDKAnalyticsReport(90009, Value());
  // Absence is checked only after a later step has arrived; otherwise an empty list could just
  // mean that a report was still on its way.
  ASSERT_TRUE(pumpUntil([&] { return !sim.stepReports(90009).empty(); }));
  EXPECT_TRUE(sim.stepReports(21001).empty());
}

}  // namespace
}  // namespace pushtest
