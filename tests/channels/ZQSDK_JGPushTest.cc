// The push lifecycle component and the push processor against the push service stand-in:
// set-up at launch, its failures, the device token, the badge, custom messages and tags.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kits/KitRecorder.h"
#include "kits/PushService.h"
#include "platform/base/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "sdk/channels/ZQSDK_AppLifeCycle_Listener.h"
#include "sdk/channels/ZQSDK_JGPush_Cp.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "tests/channels/PushTestSupport.h"
#include "tests/support/Pump.h"
#include "tests/support/ValuePrinter.h"

namespace pushtest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Tags = std::set<std::string>;

// Both helpers below read the kit recorder under this name, so it has to match the name the push
// service records its calls under.
constexpr char kPushKit[] = "push-service";

// Returns only the call names, in the order the recorder gives them, so a test can compare a whole
// sequence at once and notice a step that is missing, extra or out of place.
std::vector<std::string> pushCalls() {
  std::vector<std::string> calls;
  for (const Dictionary& record : kits::KitRecorder::read(kPushKit)) {
    calls.push_back(record["call"].textOr());
  }
  return calls;
}

// A count other than one is reported without stopping the test. With no record at all an empty
// dictionary comes back, so the caller's field comparisons fail normally instead of reading the
// front of an empty vector.
Dictionary onlyRecord(std::string_view call) {
  const std::vector<Dictionary> records = kits::KitRecorder::read(kPushKit, call);
  EXPECT_EQ(records.size(), 1u) << call;
  return records.empty() ? Dictionary{} : records.front();
}

// Custom messages as the receiver block got them, with the thread each came on.
class Receiver {
 public:
  // The block keeps a pointer to this object, so the Receiver must outlive every delivery. The
  // lock is needed because messages are appended on the service's thread while the test reads them
  // on its own.
  ZQSDK_ReceiverBlock::Block block() {
    return [this](const Dictionary& message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
      threads_.push_back(std::this_thread::get_id());
    };
  }
  // Hands out a copy made under the lock, so the caller can inspect it while further messages are
  // still being appended.
  std::vector<Dictionary> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Dictionary> messages_;
  std::vector<std::thread::id> threads_;
};

// Launch cases go through the application and the registered component, while direct cases call
// the processor and collect its answers. Both end in the same shared service, processor and
// recorder, so a test checks the service's state, the recorded calls and the blocks' answers
// together.
class ZQSDK_JGPushTest : public PushTest {
 protected:
  explicit ZQSDK_JGPushTest(const Dictionary& configuration = {{"jgpush_app_token", "jg-app-key"}})
      : PushTest(configuration) {
    setSetting("notificationAuthorization", "authorized");
    // Registered once, as by the facade (which earlier cases of the process may have made).
    unregister();
    ZQSDK_JGPush_Cp::shareInstance().initData();
  }
  ~ZQSDK_JGPushTest() override { unregister(); }

  // Removes the life-cycle and the app-delegate registration alike. It runs before initData, so
  // that call starts from a component with neither, and again in the destructor, so the component
  // does not react to launches in later tests.
  static void unregister() {
    ZQSDK_AppLifeCycle_Listener::unregisterLifeCycleListener(&ZQSDK_JGPush_Cp::shareInstance());
    ZQSDK_AppLifeCycle_Listener::unregisterAppDelegateListener(&ZQSDK_JGPush_Cp::shareInstance());
  }

  ZQSDK_JGPush_Processor& processor() { return ZQSDK_JGPush_Processor::ShareInstance(); }
  kits::PushService& service() { return kits::PushService::shared(); }

  // What the blocks of a direct set-up answered (during the call).
  std::vector<Answers::Answer> setUpDirectly() {
    Answers answers;
    // Bypasses the launch and the component, so a failure comes back as an answer here. A
    // successful set-up leaves the list empty, which is why callers assert empty() before they go
    // on.
    processor().initJGPushSDKWithOption({}, answers.sucBlock(), answers.failBlock());
    return answers.all();
  }
  bool localNotificationsStarted() {
    // Starting local notifications makes the component the centre's delegate, so comparing
    // addresses tells whether that start-up has run.
    return center().delegate().get() == &ZQSDK_Notification::shareInstance();
  }
  // Returns once the service's queue has run what was queued on it before the call.
  void drainService() {
    platform::Semaphore done(0);
    // The tag query is used only for its place in the queue: its callback signals after the
    // earlier work is done. Tests call this before they count messages, so a late duplicate cannot
    // slip past the count.
    service().getTags([&](int64_t, const Tags&, int64_t) { done.signal(); }, 0);
    EXPECT_TRUE(done.wait(5));
  }
  // A custom message posted as the service posts it, whether or not the service is set up.
  static void postCustomMessage(const Dictionary& message) {
    platform::NotificationCenter::defaultCenter().post(
        kits::PushService::kCustomMessageNotification, Value(), message);
  }
};

TEST_F(ZQSDK_JGPushTest, LaunchSetsUpTheServiceInProductionThenStartsLocalNotifications) {
  const Dictionary options{{"source", "test"}};
  platform::Application::shared().launch(options);

  EXPECT_TRUE(service().isSetUp());
  EXPECT_TRUE(service().isProduction());
  EXPECT_FALSE(service().isDebugMode());
  // Comparing the full list fixes the order, with registration before set-up and the badge reset
  // last. It also shows that setDebugMode is not called while SDK logging is off.
  EXPECT_EQ(pushCalls(),
            (std::vector<std::string>{"registerForRemoteNotifications", "setup", "resetBadge"}));
  const Dictionary registration = onlyRecord("registerForRemoteNotifications");
  EXPECT_EQ(registration["types"], Value(39));
  EXPECT_EQ(registration["delegate"], Value(false));
  const Dictionary setup = onlyRecord("setup");
  EXPECT_EQ(setup["appKey"], Value("<hidden>"));
  EXPECT_EQ(setup["channel"], Value("App Store"));
  EXPECT_EQ(setup["production"], Value(true));
  EXPECT_EQ(setup["advertisingIdentifier"], Value(""));
  EXPECT_EQ(setup["launchOptions"], Value(options));

  EXPECT_TRUE(localNotificationsStarted());
  EXPECT_TRUE(platform::Application::shared().isRegisteredForRemoteNotifications());
}

TEST_F(ZQSDK_JGPushTest, TheNotificationTypesFollowTheSystemVersion) {
  struct Case {
    const char* systemVersion;
    int64_t types;
  };
  // The switch lies between 11.4 and 12.0: from 12.0 on the mask is 39, which is 7 + 32, and below
  // it is 7. The records pile up over the three rounds, so only the last one belongs to the
  // current version.
  for (const Case& c : {Case{"16.4", 39}, Case{"12.0", 39}, Case{"11.4", 7}}) {
    SCOPED_TRACE(c.systemVersion);
    setSetting("systemVersion", c.systemVersion);
    ASSERT_TRUE(setUpDirectly().empty());
    const std::vector<Dictionary> records =
        kits::KitRecorder::read(kPushKit, "registerForRemoteNotifications");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["types"], Value(c.types));
  }
}

TEST_F(ZQSDK_JGPushTest, WithSdkLoggingOnTheServiceRunsInDebugAndDevelopmentMode) {
  // Logging is on while this object lives. It is what turns the production, non-debug set-up of
  // the launch case into a debug, non-production one.
  SdkLog log;
  ASSERT_TRUE(setUpDirectly().empty());
  EXPECT_TRUE(service().isDebugMode());
  EXPECT_FALSE(service().isProduction());
  EXPECT_TRUE(log.contains("JGPush SDKVersion-->10200"));
  // The debug mode has to be chosen before anything else reaches the service, so that registration
  // and set-up already run under it.
  EXPECT_EQ(pushCalls().front(), "setDebugMode");
}

class ZQSDK_JGPushKeyTest : public ZQSDK_JGPushTest,
                            public ::testing::WithParamInterface<Dictionary> {
 protected:
  // The parameter becomes the configuration of the base fixture, so the key is already missing or
  // blank when the component registers its listeners.
  ZQSDK_JGPushKeyTest() : ZQSDK_JGPushTest(GetParam()) {}
};

TEST_P(ZQSDK_JGPushKeyTest, WithoutAnAppKeySetUpFailsAndObservesNothingButLocalNotificationsStart) {
  Receiver receiver;
  processor().setO_jgPushNotiInfoBlock(receiver.block());
  {
    // The launch path has no blocks to answer the test, so its failure is visible only in the log,
    // as code and text on one line. The direct set-up further down returns the same pair through
    // the failure block.
    SdkLog log;
    platform::Application::shared().launch({});
    EXPECT_TRUE(log.contains("errorCode:80401  result_msg:jgpush-初始化失败 -- app_key为空"));
  }
  EXPECT_FALSE(service().isSetUp());
  EXPECT_TRUE(kits::KitRecorder::read(kPushKit, "setup").empty());
  // Posts straight to the notification centre, because the service was never set up. Had the
  // failed set-up left an observer behind, the receiver installed above would get this message.
  postCustomMessage({{"m", 1}});
  EXPECT_TRUE(receiver.messages().empty());
  EXPECT_TRUE(localNotificationsStarted());

  const std::vector<Answers::Answer> answers = setUpDirectly();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, 80401);
  EXPECT_EQ(answers[0].text, "jgpush-初始化失败 -- app_key为空");
}

// A token made only of spaces and a tab counts as missing, just like an absent entry, and must not
// be passed on to the service as a key.
INSTANTIATE_TEST_SUITE_P(MissingOrBlank, ZQSDK_JGPushKeyTest,
                         ::testing::Values(Dictionary{}, Dictionary{{"jgpush_app_token", ""}},
                                           Dictionary{{"jgpush_app_token", " \t "}}));

TEST_F(ZQSDK_JGPushTest, AServiceExceptionIsAnsweredAndLoggedAndLocalNotificationsStillStart) {
  // This setting makes the service's set-up throw with the given reason. The processor must catch
  // the exception and append the reason to its own text, giving \"reason:keychain locked\" at the
  // end of the answer.
  setSetting("pushSetupException", "keychain locked");
  Receiver receiver;
  processor().setO_jgPushNotiInfoBlock(receiver.block());
  const char kText[] = "jgpush-初始化异常 reason:keychain locked";
  {
    SdkLog log;
    const std::vector<Answers::Answer> answers = setUpDirectly();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 80402);
    EXPECT_EQ(answers[0].text, kText);
    EXPECT_TRUE(log.contains(kText));
  }
  // The exception cuts the sequence short: neither the badge reset nor the observing of custom
  // messages, which belong to a successful set-up, may have happened.
  EXPECT_TRUE(kits::KitRecorder::read(kPushKit, "resetBadge").empty());
  postCustomMessage({{"m", 1}});
  EXPECT_TRUE(receiver.messages().empty());

  {
    SdkLog log;
    platform::Application::shared().launch({});
    EXPECT_TRUE(log.contains(std::string("errorCode:80402  result_msg:") + kText));
  }
  EXPECT_TRUE(localNotificationsStarted());
}

TEST_F(ZQSDK_JGPushTest, TheDeviceTokenReachesTheServiceEvenWhenSetUpFailed) {
  setSetting("pushSetupException", "no network");
  platform::Application::shared().launch({});
  ASSERT_FALSE(service().isSetUp());
  const platform::Data token{0xde, 0xad, 0xbe, 0xef};
  // The token travels through the life-cycle listener, not through the set-up, so a failed set-up
  // must not hold it back. The four bytes de ad be ef are recorded as the lower-case text
  // deadbeef.
  ZQSDK_AppLifeCycle_Listener::sendDeviceTokenNotification(token);
  EXPECT_EQ(service().deviceToken(), std::optional<platform::Data>(token));
  EXPECT_EQ(onlyRecord("registerDeviceToken")["token"], Value("deadbeef"));
}

TEST_F(ZQSDK_JGPushTest, EveryActivationClearsTheIconBadge) {
  platform::Application& application = platform::Application::shared();
  application.setApplicationIconBadgeNumber(5);
  application.launch({});
  application.activate();
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
  application.setApplicationIconBadgeNumber(2);
  // Leaving the active state first makes the next call a second activation. The badge of 2 set in
  // between shows that clearing is not limited to the launch, where 5 went to 0.
  application.resignActive();
  application.activate();
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
}

TEST_F(ZQSDK_JGPushTest, CustomMessagesReachTheReceiverOnTheServicesThreadOncePerMessage) {
  Receiver receiver;
  processor().setO_jgPushNotiInfoBlock(receiver.block());
  ASSERT_TRUE(setUpDirectly().empty());
  ASSERT_TRUE(setUpDirectly().empty());  // observes once however often it runs
  const Dictionary message{{"title", "礼包"}, {"extras", Dictionary{{"id", 7}}}};
  ASSERT_TRUE(service().postCustomMessageForTesting(message));
  // The first wait proves that the message arrives. Draining the queue afterwards gives a second
  // delivery, caused by observing twice, time to show up before the count is checked.
  ASSERT_TRUE(pumpUntil([&] { return !receiver.messages().empty(); }));
  drainService();
  ASSERT_EQ(receiver.messages().size(), 1u);
  EXPECT_EQ(Value(receiver.messages().front()), Value(message));
  EXPECT_NE(receiver.threads().front(), std::this_thread::get_id());
}

TEST_F(ZQSDK_JGPushTest, ACustomMessageWithoutReceiverIsOnlyLogged) {
  ASSERT_TRUE(setUpDirectly().empty());
  // No receiver is installed in this test, so the log line is the only trace of the message. It is
  // written away from the test's thread, hence the wait instead of an immediate check.
  SdkLog log;
  ASSERT_TRUE(service().postCustomMessageForTesting({{"k", "v"}}));
  EXPECT_TRUE(log.waitFor("networkDidReceiveMessage 获取自定义消息推送内容,{  \"k\" : \"v\"}"));
}

TEST_F(ZQSDK_JGPushTest, ReplacingTheReceiverWhileMessagesArriveLosesNoneAndDoesNotRace) {
  ASSERT_TRUE(setUpDirectly().empty());
  // The counters are atomic because the blocks raise them on the service's thread while the test
  // sums them on its own.
  std::atomic<int> first{0};
  std::atomic<int> second{0};
  const ZQSDK_ReceiverBlock::Block blocks[] = {
      [&first](const Dictionary&) { ++first; },
      [&second](const Dictionary&) { ++second; },
  };
  processor().setO_jgPushNotiInfoBlock(blocks[0]);
  constexpr int kMessages = 200;
  for (int i = 0; i < kMessages; ++i) {
    ASSERT_TRUE(service().postCustomMessageForTesting({{"n", i}}));
    // The swap follows each post without waiting: message 0 is posted under the first block, then
    // the second is installed, and so on. Either block may get a given message, so only the sum of
    // 200 is certain.
    processor().setO_jgPushNotiInfoBlock(blocks[(i + 1) % 2]);
  }
  EXPECT_TRUE(pumpUntil([&] { return first + second == kMessages; }));
}

TEST_F(ZQSDK_JGPushTest, ValidTagsAreEachKeptOnceAndOnlyTexts) {
  struct Case {
    const char* name;
    Array tags;
    Tags valid;
  };
  // Underscores, digits and Chinese characters pass, while a blank inside the text or a length of
  // 41 characters drops the tag. A bad entry or one that is not text is left out without spoiling
  // the rest, so \"ok\" and \"t\" survive.
  const Case cases[] = {
      {"valid", {Value("vip"), Value("level_10"), Value("服务器1")}, {"vip", "level_10", "服务器1"}},
      {"duplicates", {Value("a"), Value("b"), Value("a"), Value("b")}, {"a", "b"}},
      {"invalid", {Value(""), Value("has space"), Value(std::string(41, 'x')), Value("ok")}, {"ok"}},
      {"not texts", {Value(7), Value::null(), Value(Dictionary{}), Value("t")}, {"t"}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZQSDK_JGPush_Processor::setTags(c.tags), c.valid);
  }
}

TEST_F(ZQSDK_JGPushTest, TheValidSetIsWhatTheServiceAddsAndEveryResultCodeComesBack) {
  const Tags tags = ZQSDK_JGPush_Processor::setTags({Value("vip"), Value("vip"), Value("s1")});
  struct Case {
    const char* name;
    bool setUp;
    Value scripted;  // absent: no scripted result
    int64_t code;
  };
  const Case cases[] = {
      {"ok", true, Value(), kits::PushService::kResultOk},
      {"not set up", false, Value(), kits::PushService::kResultNotSetUp},
      {"invalid", true, Value(kits::PushService::kResultInvalidTags),
       kits::PushService::kResultInvalidTags},
      {"too many", true, Value(kits::PushService::kResultTooManyTags),
       kits::PushService::kResultTooManyTags},
      {"server", true, Value(kits::PushService::kResultServerError),
       kits::PushService::kResultServerError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The service is shared, so without this reset the set-up made by the \"ok\" case would still
    // hold in the \"not set up\" case that follows it.
    service().resetForTesting();
    if (c.setUp) {
      ASSERT_TRUE(setUpDirectly().empty());
    }
    // Written in every round, also when the case has no script, so that a result scripted for one
    // case does not carry over to the next.
    setSetting("pushTagResults",
               c.scripted.isAbsent() ? Value() : Value(Dictionary{{"add", c.scripted}}));
    platform::Semaphore done(0);
    int64_t code = -1;
    Tags answered;
    int64_t seq = -1;
    service().addTags(
        tags,
        [&](int64_t resultCode, const Tags& resultTags, int64_t resultSeq) {
          code = resultCode;
          answered = resultTags;
          seq = resultSeq;
          done.signal();
        },
        3);
    // The callback writes to the locals above from another thread, so they may be read only after
    // this wait. The tags and the sequence number 3 must come back unchanged with failure codes
    // too.
    ASSERT_TRUE(done.wait(5));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(answered, (Tags{"s1", "vip"}));
    EXPECT_EQ(seq, 3);
  }
}

}  // namespace
}  // namespace pushtest
