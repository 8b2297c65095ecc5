/*
 * Exercises UserNotificationCenter on a temporary device with a manual clock, from the
 * authorization prompt through adding, delivering, presenting and tapping. The centre answers on
 * its own queue, so Answers turns each asynchronous call into a blocking one and RecordingDelegate
 * stores callbacks and signals their arrival. Device settings script what the user or system would
 * do. Tests add requests, advance the clock, then wait for the delegate or make a query that lets
 * earlier queue work finish before they look at the result. Making a second centre on the same
 * device stands for a later run.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications/RemoteNotificationLaunch.h"
#include "platform/task/Queues.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

constexpr double kWait = 5;  // real seconds, a bound only
constexpr uint32_t kBadgeSoundAlert = UserNotificationPresentationOption::kBadge |
                                      UserNotificationPresentationOption::kSound |
                                      UserNotificationPresentationOption::kAlert;

// Records every callback with the thread it ran on; answers presentations with `options`.
class RecordingDelegate : public UserNotificationCenterDelegate {
 public:
  explicit RecordingDelegate(uint32_t options = kBadgeSoundAlert) : options_(options) {}

  // The lock covers only the recording and is released before the completion handler runs, so the
  // handler is not called with the mutex held. The signal comes last: once waitPresented()
  // returns, the notification is recorded and the options have been handed over.
  void userNotificationCenter_willPresentNotification_withCompletionHandler(
      UserNotificationCenter&, const UserNotification& notification,
      std::function<void(uint32_t)> completionHandler) override {
    {
      std::lock_guard lock(mutex_);
      presented_.push_back(notification);
      threads_.push_back(std::this_thread::get_id());
    }
    completionHandler(options_);
    presentedSignal_.signal();
  }

  // Keeps the same order as for presentations: record, answer, then signal. Both callbacks add to
  // one list of threads, which lets a test compare where a presentation and its tap ran.
  void userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
      UserNotificationCenter&, const UserNotificationResponse& response,
      std::function<void()> completionHandler) override {
    {
      std::lock_guard lock(mutex_);
      tapped_.push_back(response.notification);
      threads_.push_back(std::this_thread::get_id());
    }
    completionHandler();
    tappedSignal_.signal();
  }

  // Each successful wait uses up one signal, so one call matches one presentation.
  bool waitPresented() { return presentedSignal_.wait(kWait); }
  bool waitTapped() { return tappedSignal_.wait(kWait); }
  // Returns a copy, so the caller can examine it while the queue goes on recording.
  std::vector<UserNotification> presented() const {
    std::lock_guard lock(mutex_);
    return presented_;
  }
  std::vector<UserNotification> tapped() const {
    std::lock_guard lock(mutex_);
    return tapped_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  const uint32_t options_;
  mutable std::mutex mutex_;
  std::vector<UserNotification> presented_;
  std::vector<UserNotification> tapped_;
  std::vector<std::thread::id> threads_;
  Semaphore presentedSignal_{0};
  Semaphore tappedSignal_{0};
};

// The asynchronous answers of a centre, waited for, with the thread each ran on.
struct Answers {
  // The callback fills a local variable and then signals, so the value and the thread id are
  // complete once the wait succeeds. A failed wait is reported with EXPECT because the ASSERT
  // macros cannot be used in a function that returns a value.
  static UserNotificationSettings settings(UserNotificationCenter& center,
                                           std::thread::id* thread = nullptr) {
    Semaphore done(0);
    UserNotificationSettings out;
    center.getNotificationSettings([&](const UserNotificationSettings& settings) {
      out = settings;
      if (thread) *thread = std::this_thread::get_id();
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return out;
  }

  // Also serves as a barrier. The centre answers on one queue in order, so when this returns, the
  // work queued before it has run; several tests call it for that alone and ignore the result.
  static std::vector<UserNotificationRequest> pending(UserNotificationCenter& center) {
    Semaphore done(0);
    std::vector<UserNotificationRequest> out;
    center.getPendingNotificationRequests([&](std::vector<UserNotificationRequest> requests) {
      out = std::move(requests);
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return out;
  }

  static std::vector<UserNotification> delivered(UserNotificationCenter& center) {
    Semaphore done(0);
    std::vector<UserNotification> out;
    center.getDeliveredNotifications([&](std::vector<UserNotification> notifications) {
      out = std::move(notifications);
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return out;
  }

  // An empty result means that the centre accepted the request; otherwise it holds the reason for
  // the refusal.
  static std::optional<UserNotificationError> add(UserNotificationCenter& center,
                                                  UserNotificationRequest request,
                                                  std::thread::id* thread = nullptr) {
    Semaphore done(0);
    std::optional<UserNotificationError> out;
    center.add(std::move(request), [&](std::optional<UserNotificationError> error) {
      out = std::move(error);
      if (thread) *thread = std::this_thread::get_id();
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return out;
  }

  struct Authorization {
    bool granted = false;
    std::optional<UserNotificationError> error;
    std::thread::id thread;
  };
  // Gathers the grant, the error and the thread of a single prompt answer.
  static Authorization authorize(UserNotificationCenter& center, uint32_t options) {
    Semaphore done(0);
    Authorization out;
    center.requestAuthorization(options, [&](bool granted,
                                             std::optional<UserNotificationError> error) {
      out = {granted, std::move(error), std::this_thread::get_id()};
      done.signal();
    });
    EXPECT_TRUE(done.wait(kWait));
    return out;
  }
};

// Builds a request with fixed body and sound, so that two calls with the same arguments compare
// equal. Without seconds the trigger stays unset, which means immediate delivery.
UserNotificationRequest request(std::string identifier, std::optional<double> seconds,
                                std::string title = "Title") {
  UserNotificationRequest out;
  out.identifier = std::move(identifier);
  out.content.title = std::move(title);
  out.content.body = "Body";
  out.content.sound = true;
  if (seconds) out.trigger = UserNotificationTrigger::timeInterval(*seconds);
  return out;
}

class UserNotificationCenterTest : public ManualClockTest {
 protected:
  // Changes the device and not the centre, so centres that already exist are affected too.
  void setSetting(std::string key, Value value) {
    testDevice_.device().setSettingForTesting(std::move(key), std::move(value));
  }
  // Grants permission straight in the device settings, without a prompt, for tests that are about
  // something else.
  void authorize() { setSetting("notificationAuthorization", "authorized"); }
  // Each call gives a new object on the same device, so whatever two centres have in common must
  // come from the device's stored state.
  std::unique_ptr<UserNotificationCenter> makeCenter() {
    return std::make_unique<UserNotificationCenter>(testDevice_.device());
  }

  TestDevice testDevice_;
};

struct AuthorizationCase {
  const char* status;  // device setting; nullptr leaves the default
  const char* answer;  // device setting; nullptr leaves the default
  bool granted;
  bool error;
  // The status the centre reports after the request, which need not match the starting one:
  // notDetermined with "deny" ends as denied.
  UserNotificationAuthorizationStatus after;
  UserNotificationSetting centerSetting;
};

// The scripted answer counts only while the status is undetermined. An authorized device stays
// granted in spite of "deny", and a denied one stays refused in spite of "grant". With neither
// setting present, the prompt grants. A prompt that ends in an error leaves the status
// undetermined, so nothing has been decided.
TEST_F(UserNotificationCenterTest, AuthorizationFollowsTheDeviceSettingsAndThePromptsAnswer) {
  using S = UserNotificationAuthorizationStatus;
  using C = UserNotificationSetting;
  const AuthorizationCase cases[] = {
      {nullptr, nullptr, true, false, S::kAuthorized, C::kEnabled},
      {"notDetermined", "grant", true, false, S::kAuthorized, C::kEnabled},
      {"notDetermined", "deny", false, false, S::kDenied, C::kDisabled},
      {"notDetermined", "error", false, true, S::kNotDetermined, C::kDisabled},
      {"authorized", "deny", true, false, S::kAuthorized, C::kEnabled},
      {"denied", "grant", false, false, S::kDenied, C::kDisabled},
      {"provisional", "deny", true, false, S::kProvisional, C::kEnabled},
  };
  int index = 0;
  for (const AuthorizationCase& c : cases) {
    SCOPED_TRACE(std::string(c.status ? c.status : "(default)") + " / " +
                 (c.answer ? c.answer : "(default)"));
    // A fresh device each, inside the test's own folder: an answer, once given, is kept.
    Device& device = Device::open(testDevice_.deviceFolder() + "/cases/" + std::to_string(index++));
    if (c.status) device.setSettingForTesting("notificationAuthorization", c.status);
    if (c.answer) device.setSettingForTesting("notificationAuthorizationAnswer", c.answer);
    UserNotificationCenter center(device);
    Answers::Authorization answer = Answers::authorize(center, 15);
    EXPECT_EQ(answer.granted, c.granted);
    EXPECT_EQ(answer.error.has_value(), c.error);
    if (answer.error) {
      EXPECT_EQ(answer.error->code, UserNotificationCenter::kErrorNotificationsNotAllowed);
    }
    UserNotificationSettings settings = Answers::settings(center);
    EXPECT_EQ(settings.authorizationStatus, c.after);
    EXPECT_EQ(settings.notificationCenterSetting, c.centerSetting);
    // The request is recorded once with its options, even where the status was already settled.
    EXPECT_EQ(center.authorizationRequestsForTesting(), std::vector<uint32_t>{15});
  }
}

TEST_F(UserNotificationCenterTest, TheAnswerIsKeptOnTheDeviceUntilTheSettingsSayOtherwise) {
  // Asking for the settings alone must not prompt or decide anything.
  EXPECT_EQ(Answers::settings(*makeCenter()).authorizationStatus,
            UserNotificationAuthorizationStatus::kNotDetermined);
  // The centre that receives the denial is a temporary, gone at the end of the next statement.
  // Only the device can carry the answer on to the later one.
  setSetting("notificationAuthorizationAnswer", "deny");
  EXPECT_FALSE(Answers::authorize(*makeCenter(), 7).granted);

  // A later run (a new centre object) neither prompts again nor forgets the answer.
  setSetting("notificationAuthorizationAnswer", "grant");
  auto later = makeCenter();
  EXPECT_FALSE(Answers::authorize(*later, 7).granted);
  EXPECT_EQ(Answers::settings(*later).authorizationStatus,
            UserNotificationAuthorizationStatus::kDenied);

  // The user turns notifications on in the device's settings.
  authorize();
  EXPECT_EQ(Answers::settings(*later).authorizationStatus,
            UserNotificationAuthorizationStatus::kAuthorized);
  // This switch is separate from authorization: the status can be authorized while the
  // notification centre display is off.
  setSetting("notificationCenterSetting", "disabled");
  EXPECT_EQ(Answers::settings(*later).notificationCenterSetting, UserNotificationSetting::kDisabled);
}

// Follows a 60 second trigger: at 59 it is still pending, and one second later it is presented,
// dated exactly start plus 60, and has moved from pending to delivered.
TEST_F(UserNotificationCenterTest, ATimeIntervalTriggerFallsDueOnTheClockAndIsPresentedOnTheQueue) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);

  std::thread::id addThread, settingsThread;
  EXPECT_EQ(Answers::add(*center, request("n1", 60), &addThread), std::nullopt);
  Answers::settings(*center, &settingsThread);
  // Both answers must come from one thread that is not the test's, which is how the test
  // identifies the centre's queue.
  EXPECT_NE(addThread, std::this_thread::get_id());
  EXPECT_EQ(addThread, settingsThread);

  clock_.advance(59);
  EXPECT_TRUE(delegate->presented().empty());
  ASSERT_EQ(Answers::pending(*center).size(), 1u);

  clock_.advance(1);
  ASSERT_TRUE(delegate->waitPresented());
  std::vector<UserNotification> presented = delegate->presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].request, request("n1", 60));
  EXPECT_EQ(presented[0].date.secondsSince1970, ManualClock::kDefaultStart + 60);
  // Checks two things at once: there was exactly one callback, and it ran on the queue's thread.
  EXPECT_EQ(delegate->threads(), std::vector<std::thread::id>{addThread});

  // Besides checking that nothing is left, this waits for the queue, so the delegate's options
  // have been stored before they are read below.
  EXPECT_TRUE(Answers::pending(*center).empty());
  std::vector<UserNotification> delivered = Answers::delivered(*center);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], presented[0]);
  EXPECT_EQ(center->presentationOptionsForTesting("n1"), kBadgeSoundAlert);
}

// Without a trigger the request needs no clock movement. It reaches the delegate with its trigger
// still unset, so no made-up trigger is put in its place.
TEST_F(UserNotificationCenterTest, ARequestWithoutTriggerIsDeliveredAtOnceAfterItsCompletion) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  EXPECT_EQ(Answers::add(*center, request("now", std::nullopt)), std::nullopt);
  ASSERT_TRUE(delegate->waitPresented());
  EXPECT_EQ(delegate->presented()[0].request.identifier, "now");
  EXPECT_FALSE(delegate->presented()[0].request.trigger.has_value());
}

// An identifier holds at most one pending request. Adding "second" under the same name leaves one
// entry with the new title.
TEST_F(UserNotificationCenterTest, ALaterRequestOfTheSameIdentifierReplacesThePendingOne) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  Answers::add(*center, request("same", 60, "first"));
  Answers::add(*center, request("same", 60, "second"));
  std::vector<UserNotificationRequest> pending = Answers::pending(*center);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].content.title, "second");

  // Replaced by one that falls due later: the earlier timer does not deliver it early.
  Answers::add(*center, request("same", 90, "third"));
  // The first two timers are due now but the current request is due at 90, so nothing may appear.
  // The next 30 seconds bring exactly one delivery, the third.
  clock_.advance(60);
  Answers::pending(*center);  // every queued task has run
  EXPECT_TRUE(delegate->presented().empty());
  clock_.advance(30);
  Answers::pending(*center);
  ASSERT_EQ(delegate->presented().size(), 1u);
  EXPECT_EQ(delegate->presented()[0].request.content.title, "third");
}

// "shown" has already been delivered when the removals start, so it must survive them. Removing an
// unknown identifier does no harm, and the remaining requests keep the order in which they were
// added.
TEST_F(UserNotificationCenterTest, RemovalsTakeOnlyPendingRequests) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  Answers::add(*center, request("shown", std::nullopt));
  ASSERT_TRUE(delegate->waitPresented());
  Answers::add(*center, request("a", 10));
  Answers::add(*center, request("b", 10));
  Answers::add(*center, request("c", 10));

  center->removePendingNotificationRequests({"a", "unknown"});
  std::vector<UserNotificationRequest> pending = Answers::pending(*center);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].identifier, "b");
  EXPECT_EQ(pending[1].identifier, "c");

  center->removeAllPendingNotificationRequests();
  EXPECT_TRUE(Answers::pending(*center).empty());
  // Reaches the time at which the three removed requests were due; the count of presentations must
  // stay at one.
  clock_.advance(10);
  Answers::pending(*center);
  EXPECT_EQ(delegate->presented().size(), 1u);
  ASSERT_EQ(Answers::delivered(*center).size(), 1u);
  EXPECT_EQ(Answers::delivered(*center)[0].request.identifier, "shown");
}

TEST_F(UserNotificationCenterTest, PendingRequestsPersistForASecondCentreOnTheSameDevice) {
  authorize();
  // Fills the optional fields and nests null, whole and fractional values, so that the comparison
  // after reloading shows whether any kind of value is lost or changed on disk.
  UserNotificationRequest original = request("kept", 60);
  original.content.subtitle = "Sub";
  original.content.badge = 3;
  original.content.userInfo = Dictionary{
      {"id", 7}, {"none", Value::null()}, {"nested", Dictionary{{"list", Array{"x", 1.5}}}}};
  {
    auto first = makeCenter();
    EXPECT_EQ(Answers::add(*first, original), std::nullopt);
  }
  EXPECT_TRUE(std::filesystem::exists(testDevice_.deviceFolder() +
                                      "/Library/UserNotifications/pending.plist"));

  // The next run: its centre sees the request and delivers it when due.
  auto second = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  second->setDelegate(delegate);
  std::vector<UserNotificationRequest> pending = Answers::pending(*second);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], original);
  // The second centre never had add() called on it, so it must have set its own timer from the
  // stored request.
  clock_.advance(60);
  ASSERT_TRUE(delegate->waitPresented());
  EXPECT_EQ(delegate->presented()[0].request, original);
}

TEST_F(UserNotificationCenterTest, TwoLiveCentresOfOneDeviceDeliverARequestOnce) {
  authorize();
  auto first = makeCenter();
  auto second = makeCenter();
  auto firstDelegate = std::make_shared<RecordingDelegate>();
  auto secondDelegate = std::make_shared<RecordingDelegate>();
  first->setDelegate(firstDelegate);
  second->setDelegate(secondDelegate);

  Answers::add(*first, request("one", 5));
  // The request was added through the other centre, so pending requests are shared by the device
  // and not kept per object.
  EXPECT_EQ(Answers::pending(*second).size(), 1u);
  clock_.advance(5);
  // Each centre has to be waited for separately before the counts are compared.
  Answers::pending(*first);
  Answers::pending(*second);
  // Only the sum is fixed. Which of the two centres delivers is left open.
  EXPECT_EQ(firstDelegate->presented().size() + secondDelegate->presented().size(), 1u);
}

// Authorization is not needed to add a request; it is checked when the request falls due. The
// denied request then leaves the pending list without being delivered or presented.
TEST_F(UserNotificationCenterTest, ARequestFallingDueWithoutAuthorizationIsDroppedUnseen) {
  setSetting("notificationAuthorization", "denied");
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  EXPECT_EQ(Answers::add(*center, request("hidden", 1)), std::nullopt);
  clock_.advance(1);
  EXPECT_TRUE(Answers::pending(*center).empty());
  EXPECT_TRUE(Answers::delivered(*center).empty());
  EXPECT_TRUE(delegate->presented().empty());
}

// A tap works only on a delivered notification and uses it up: the first tap returns true and
// empties the delivered list, so a second tap on the same identifier returns false.
TEST_F(UserNotificationCenterTest, ATapReachesTheDelegateOnTheQueueAndTakesTheNotification) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  Answers::add(*center, request("tap-me", 1));
  clock_.advance(1);
  ASSERT_TRUE(delegate->waitPresented());

  EXPECT_FALSE(center->simulateTap("unknown"));
  ASSERT_TRUE(center->simulateTap("tap-me"));
  ASSERT_TRUE(delegate->waitTapped());
  ASSERT_EQ(delegate->tapped().size(), 1u);
  EXPECT_EQ(delegate->tapped()[0], delegate->presented()[0]);
  std::vector<std::thread::id> threads = delegate->threads();
  // One entry for the presentation and one for the tap, both from the same thread and neither from
  // the test's.
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0], threads[1]);
  EXPECT_NE(threads[1], std::this_thread::get_id());

  EXPECT_TRUE(Answers::delivered(*center).empty());
  EXPECT_FALSE(center->simulateTap("tap-me"));
}

// Starts the delivery at a fractional time, 30.375 seconds after the clock's start. The delegate's
// answer must still find its notification then, which would fail if the stored date lost its
// fraction and were used for the match.
TEST_F(UserNotificationCenterTest, ThePresentationAnswerIsKeptForADeliveryBetweenWholeSeconds) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  clock_.advance(0.375);  // the real clock is rarely on a whole second

  Answers::add(*center, request("between", 30));
  clock_.advance(30);
  ASSERT_TRUE(delegate->waitPresented());
  Answers::pending(*center);  // the answer is stored on the centre's queue
  EXPECT_EQ(center->presentationOptionsForTesting("between"), kBadgeSoundAlert);
}

// A simulated remote notification bypasses add() and is shown at once, but it still needs
// authorization: the first attempt returns false. Its trigger is of the push kind, and the content
// must come through to the tap unchanged.
TEST_F(UserNotificationCenterTest, ARemoteNotificationIsShownAndTappedWithAPushTrigger) {
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  UserNotificationContent content;
  content.title = "Remote";
  content.userInfo = Dictionary{{"aps", Dictionary{{"badge", 1}}}};
  EXPECT_FALSE(center->simulateRemoteNotification("r1", content));  // not authorized yet

  authorize();
  ASSERT_TRUE(center->simulateRemoteNotification("r1", content));
  ASSERT_TRUE(delegate->waitPresented());
  ASSERT_TRUE(delegate->presented()[0].request.trigger.has_value());
  EXPECT_TRUE(delegate->presented()[0].request.trigger->isPush());
  ASSERT_TRUE(center->simulateTap("r1"));
  ASSERT_TRUE(delegate->waitTapped());
  EXPECT_EQ(delegate->tapped()[0].request.content, content);
}

// The centre does not keep its delegate alive; when the last outside owner lets go, delegate()
// returns null. Delivery goes on without it, but no presentation options are stored because nobody
// answered. A tap still succeeds.
TEST_F(UserNotificationCenterTest, WithoutADelegateNothingIsPresentedAndTheDelegateIsHeldWeakly) {
  authorize();
  auto center = makeCenter();
  auto delegate = std::make_shared<RecordingDelegate>();
  center->setDelegate(delegate);
  delegate.reset();
  EXPECT_EQ(center->delegate(), nullptr);
  Answers::add(*center, request("quiet", std::nullopt));
  Answers::pending(*center);
  ASSERT_EQ(Answers::delivered(*center).size(), 1u);
  EXPECT_EQ(center->presentationOptionsForTesting("quiet"), std::nullopt);
  EXPECT_TRUE(center->simulateTap("quiet"));
}

TEST_F(UserNotificationCenterTest, RefusedRequestsAnswerAnErrorAndKeepNothing) {
  authorize();
  auto center = makeCenter();
  UserNotificationRequest pushed = request("push", std::nullopt);
  // A push trigger belongs to remote notifications, so a local request carrying one is refused in
  // the same way as one with an empty identifier.
  pushed.trigger = UserNotificationTrigger::push();
  std::optional<UserNotificationError> error = Answers::add(*center, request("", 5));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, UserNotificationCenter::kErrorInvalidRequest);
  error = Answers::add(*center, pushed);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, UserNotificationCenter::kErrorInvalidRequest);

  // With this setting an otherwise valid request fails with the given code and message, which lets
  // a test reach the error path at will.
  setSetting("notificationAddError", Dictionary{{"code", 9}, {"message", "full"}});
  error = Answers::add(*center, request("scripted", 5));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, (UserNotificationError{9, "full"}));
  EXPECT_EQ(error->description(), "Error Domain=platform.UserNotifications Code=9 \"full\"");
  // None of the three refused requests may be left behind.
  EXPECT_TRUE(Answers::pending(*center).empty());
}

// Zero and negative intervals are refused when the trigger is built, before a centre is involved.
TEST_F(UserNotificationCenterTest, ATimeIntervalMustBePositive) {
  EXPECT_THROW(UserNotificationTrigger::timeInterval(0), std::invalid_argument);
  EXPECT_THROW(UserNotificationTrigger::timeInterval(-1), std::invalid_argument);
  EXPECT_EQ(UserNotificationTrigger::timeInterval(1).timeInterval(), 1);
}

TEST_F(UserNotificationCenterTest, ADamagedStateFileReadsAsEmptyAndIsReplaced) {
  authorize();
  std::string folder = testDevice_.deviceFolder() + "/Library/UserNotifications";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // centre is made.
  std::ofstream(folder + "/pending.plist") << "not a property list";
  auto center = makeCenter();
  EXPECT_TRUE(Answers::pending(*center).empty());
  EXPECT_EQ(Answers::add(*center, request("fresh", 5)), std::nullopt);
  // A new centre reads the state again, so finding one request shows that the damaged file was
  // replaced by a readable one.
  EXPECT_EQ(Answers::pending(*makeCenter()).size(), 1u);
}

// Opening a device makes it the current one, and current() follows. Going back to the first folder
// gives the same object again, so the reference taken at the start stays valid across the switch.
TEST_F(UserNotificationCenterTest, CurrentIsTheCentreOfTheCurrentDevice) {
  UserNotificationCenter& center = UserNotificationCenter::current();
  EXPECT_EQ(&center, &UserNotificationCenter::current());
  Device::open(testDevice_.deviceFolder() + "/other");
  EXPECT_NE(&center, &UserNotificationCenter::current());
  Device::open(testDevice_.deviceFolder());
  EXPECT_EQ(&center, &UserNotificationCenter::current());
}

// Without the setting the launch options are empty. With it, the whole payload appears unchanged
// under the remote notification key.
TEST_F(UserNotificationCenterTest, ALaunchFromARemoteNotificationCarriesItsPayload) {
  EXPECT_TRUE(remoteNotificationLaunchOptions(testDevice_.device()).empty());
  Dictionary payload{{"aps", Dictionary{{"alert", "hi"}}}, {"id", 3}};
  setSetting("launchRemoteNotification", payload);
  EXPECT_EQ(Value(remoteNotificationLaunchOptions(testDevice_.device())),
            Value(Dictionary{{kLaunchOptionsRemoteNotificationKey, payload}}));
}

}  // namespace
}  // namespace platform
