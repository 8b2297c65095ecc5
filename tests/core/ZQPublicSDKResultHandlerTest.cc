// The result handler: its five receivers fed by the support, push, notification and consent
// components and their kits, their shapes, the threads they run on and their replacement.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kits/PushService.h"
#include "kits/SupportKit.h"
#include "platform/base/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/core/FacadeTestSupport.h"
#include "tests/support/Pump.h"

namespace facadetest {
namespace {

using platform::Dictionary;
using platform::Value;

// Goes in through the support kit's test click and has to come back unchanged as `specificUrl`.
constexpr char kLink[] = "https://help.sarvendel.test/faq/7";

// Returns once the centre's queue has run everything queued on it before the call.
void drain(platform::UserNotificationCenter& center) {
  // The callback holds its own share of the semaphore, so it can still signal safely if it runs
  // after the wait below has timed out and this function has returned.
  auto done = std::make_shared<platform::Semaphore>(0);
  // The list of requests is ignored; the answer only marks the point in the queue where all
  // earlier work is done.
  center.getPendingNotificationRequests(
      [done](const std::vector<platform::UserNotificationRequest>&) { done->signal(); });
  // A timeout after five seconds is recorded as a failure, but the test goes on.
  EXPECT_TRUE(done->wait(5));
}

// Returns once the push service's queue has run everything queued on it before the call.
void drain(kits::PushService& service) {
  auto done = std::make_shared<platform::Semaphore>(0);
  // The tags are not looked at; this query is a marker in the service's queue, as in the overload
  // above.
  service.getTags([done](int64_t, const std::set<std::string>&, int64_t) { done->signal(); }, 0);
  EXPECT_TRUE(done->wait(5));
}

// The launch notification is posted while the fixture is built, so the push and notification side
// is running before a test body starts. Installing the handler is left to each test, because when
// and how often that happens is what they examine.
class ResultHandlerTest : public FacadeTest {
 protected:
  // On the channel "vn" consent completes at every activation, without a form.
  ResultHandlerTest() : FacadeTest({{"zq_channel_name", "vn"}}) {
    // Both settings are in place before the launch notification, so whatever it starts already
    // finds them.
    setSetting("notificationAuthorization", "authorized");
    setSetting("supportUnreadCount", 3);
    // The push component sets up the push service and starts the notification component.
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidFinishLaunching);
  }

  // Has each of the five components produce its unsolicited message once, waiting on `watched`
  // for each to arrive.
  void produceEveryMessage(const ResultMessages& watched) {
    // A failed ASSERT_ in here leaves only this helper. The calling test carries on and then fails
    // on the missing types too.
    sdk().initAIHelp();  // ready, then the unread count at once
    ASSERT_TRUE(watched.waitFor(ZQSDK_Const::kSupportUnreadCount));
    ASSERT_TRUE(kits::SupportKit::shared().clickSpecificUrlForTesting(std::string(kLink)));
    ASSERT_TRUE(watched.waitFor(ZQSDK_Const::kSupportSpecificUrl));

    ASSERT_TRUE(kits::PushService::shared().postCustomMessageForTesting({{"gift", "7"}}));
    ASSERT_TRUE(watched.waitFor(ZQSDK_Const::kPushCustomMessage));

    platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
    ASSERT_TRUE(center.simulateRemoteNotification(
        "remote-1", platform::UserNotificationContent{"标题", "副标题", "正文"}));
    // The notification has to be delivered before a tap can name it by its identifier.
    drain(center);
    ASSERT_TRUE(center.simulateTap("remote-1"));
    // The tap has to be handled before the clock moves. The clock is moved by hand, so a
    // three-second delay that began after the advance would not run out and the wait below would
    // fail.
    drain(center);
    clock_.advance(3);  // a tap is forwarded three seconds later
    ASSERT_TRUE(watched.waitFor(ZQSDK_Const::kNotificationTapped));

    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActive);
    ASSERT_TRUE(watched.waitFor(ZQSDK_Const::kConsentComplete));
  }
};

// Messages are checked by type, not by order or number: a type may arrive more than once, as long
// as each of its messages has the expected content.
TEST_F(ResultHandlerTest, EachReceiverCallsTheHandlerWithItsTypeAndTheSuccessShape) {
  ResultMessages messages;
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(messages.handler());
  produceEveryMessage(messages);

  // Numbers reach the handler as text here: the unread count set as 3 arrives as "3" under
  // `result`.
  const std::map<int64_t, Value> expected = {
      {ZQSDK_Const::kSupportUnreadCount, Dictionary{{"result", Dictionary{{"unreadCount", "3"}}}}},
      {ZQSDK_Const::kSupportSpecificUrl,
       Dictionary{{"result", Dictionary{{"specificUrl", kLink}}}}},
      {ZQSDK_Const::kPushCustomMessage, Dictionary{{"result", Dictionary{{"gift", "7"}}}}},
      {ZQSDK_Const::kNotificationTapped, Dictionary{{"result", Dictionary{{"content", "正文"},
                                                                          {"subtitle", "副标题"},
                                                                          {"title", "标题"},
                                                                          {"type", "2"}}}}},
      {ZQSDK_Const::kConsentComplete, Dictionary{{"result", Dictionary{{"isPrivacy", "0"}}}}},
  };
  std::set<int64_t> seen;
  for (const ResultMessages::Message& message : messages.all()) {
    SCOPED_TRACE(message.type);
    // Has to stop the test on an unknown type, because `at` below throws for a key that is not in
    // the map.
    ASSERT_TRUE(expected.contains(message.type));
    EXPECT_EQ(Value(message.message), expected.at(message.type));
    seen.insert(message.type);
  }
  // Every type in `seen` is a key of `expected`, so equal sizes mean that all five arrived.
  EXPECT_EQ(seen.size(), expected.size());
}

// The second installation has to take over all five receivers. One receiver left on the old
// handler would show up twice: as an entry in `first` and as a type missing from `second`.
TEST_F(ResultHandlerTest, InstallingTheHandlerAgainReplacesEveryReceiver) {
  ResultMessages first;
  ResultMessages second;
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(first.handler());
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(second.handler());
  produceEveryMessage(second);

  EXPECT_TRUE(first.all().empty());
  std::set<int64_t> types;
  for (const ResultMessages::Message& message : second.all()) types.insert(message.type);
  // Written as plain numbers on purpose of the check: the other tests use the named constants and
  // would still pass if a constant's value changed.
  EXPECT_EQ(types, (std::set<int64_t>{2001, 2002, 4107, 4108, 4201}));
}

// Message 1 is sent while the empty handler is installed, message 2 after a real one is back. Only
// message 2 may arrive, which shows that message 1 was neither sent to the earlier handler nor
// stored for the later one.
TEST_F(ResultHandlerTest, AnEmptyHandlerDropsTheMessagesInsteadOfKeepingThem) {
  ResultMessages earlier;
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(earlier.handler());
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler({});
  ASSERT_TRUE(kits::PushService::shared().postCustomMessageForTesting({{"n", 1}}));
  // Makes sure message 1 has met the empty handler. Without this wait it could still be queued
  // when `later` is installed and be delivered there.
  drain(kits::PushService::shared());

  ResultMessages later;
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(later.handler());
  ASSERT_TRUE(kits::PushService::shared().postCustomMessageForTesting({{"n", 2}}));
  ASSERT_TRUE(later.waitFor(ZQSDK_Const::kPushCustomMessage));
  EXPECT_TRUE(earlier.all().empty());
  // Exactly one message, so a stored message 1 would fail here even if it came before message 2.
  ASSERT_EQ(later.all().size(), 1u);
  EXPECT_EQ(later.all()[0].message["result"]["n"], Value(2));
}

TEST_F(ResultHandlerTest, ACustomPushMessageIsWrappedUnlessItHoldsAResultAlready) {
  struct Case {
    const char* name;
    Dictionary userInfo;
    Dictionary delivered;
  };
  // The presence of the key `result` decides, not the type of its value. {"gift": "7", "n": 2} is
  // put under a new `result`, and an empty dictionary becomes an empty `result`. {"result": 1}
  // passes as it is, and so does a dictionary with further keys beside `result`.
  const Case cases[] = {
      {"plain", {{"gift", "7"}, {"n", 2}}, {{"result", Dictionary{{"gift", "7"}, {"n", 2}}}}},
      {"empty", {}, {{"result", Dictionary{}}}},
      {"shaped",
       {{"result", Dictionary{{"gift", "7"}}}, {"extra", "x"}},
       {{"result", Dictionary{{"gift", "7"}}}, {"extra", "x"}}},
      {"scalar result", {{"result", 1}}, {{"result", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so the wait below cannot be met by the message of an earlier
    // case.
    ResultMessages messages;
    ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(messages.handler());
    ASSERT_TRUE(kits::PushService::shared().postCustomMessageForTesting(c.userInfo));
    const std::optional<ResultMessages::Message> message =
        messages.waitFor(ZQSDK_Const::kPushCustomMessage);
    // The optional is empty after a timeout and is dereferenced below, so the case has to stop
    // here.
    ASSERT_TRUE(message);
    EXPECT_EQ(Value(message->message), Value(c.delivered));
    // On the push service's thread, not moved to the main thread.
    EXPECT_NE(message->thread, std::this_thread::get_id());
  }
}

// The handler is called on the thread the kit uses for its callbacks, with no move to another one.
// Code behind the handler therefore has to expect calls from outside the main thread.
TEST_F(ResultHandlerTest, TheSupportReceiversRunOnTheSupportKitsThread) {
  ResultMessages messages;
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(messages.handler());
  sdk().initAIHelp();
  const std::optional<ResultMessages::Message> count =
      messages.waitFor(ZQSDK_Const::kSupportUnreadCount);
  ASSERT_TRUE(count);
  EXPECT_EQ(count->thread, kits::SupportKit::shared().callbackThreadForTesting());
}

}  // namespace
}  // namespace facadetest
