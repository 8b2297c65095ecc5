// The facade's class operations: push tags and registration id, local notifications and consent
// with the result shapes they answer, and the device operations that open URLs or read facts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kits/ConsentInformation.h"
#include "kits/KitRecorder.h"
#include "kits/PushService.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Authorization.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/core/FacadeTestSupport.h"
#include "tests/support/Pump.h"

namespace facadetest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

using Operation = std::function<void(const ZQSDK_CompletionHandler&)>;

// Success without data still carries a result key holding an empty dictionary. This is not equal
// to an empty dictionary, so comparisons with it also check that the key is there.
const Dictionary kEmptySuccess{{"result", Dictionary{}}};

// Runs `operation` and waits for its one answer.
HandlerCalls::Call answerOf(const Operation& operation) {
  // A missing answer is recorded with EXPECT because ASSERT can only be used in functions that
  // return void. The recorded call is returned by value, since the recorder ends with this
  // function.
  HandlerCalls calls;
  operation(calls.handler());
  EXPECT_TRUE(calls.waitFor());
  return calls.only();
}

// The code is text in this shape, so "6004" matches and the number 6004 does not.
Dictionary failure(const char* code, const std::string& msg) {
  return {{"code", code}, {"msg", msg}};
}

// The helpers build operations without running them, so a table can list the calls first and a
// loop can run them in order, waiting for one answer before starting the next.
class PushOperationsTest : public FacadeTest {
 protected:
  // The push service set up as at launch.
  PushOperationsTest() {
    ZQSDK_JGPush_Processor::ShareInstance().initJGPushSDKWithOption({}, {}, {});
  }

  static Operation add(Array tags) {
    // The tags are captured by value because the operation runs after this function has returned.
    return [tags](auto h) { ZQPublicSDK::jgPush_addTags(tags, h); };
  }
  static Operation remove(Array tags) {
    return [tags](auto h) { ZQPublicSDK::jgPush_deleteTags(tags, h); };
  }
  static Operation clean() {
    return [](auto h) { ZQPublicSDK::jgPush_cleanTagsWithHandler(h); };
  }
  static Operation list() {
    return [](auto h) { ZQPublicSDK::jgPush_getTagsWithHandler(h); };
  }
  static Dictionary tagsResult(Array tags) {
    return {{"result", Dictionary{{"tags", std::move(tags)}}}};
  }
};

TEST_F(PushOperationsTest, TagOperationsChangeTheServicesTagsAndAnswerTheSuccessShape) {
  struct Step {
    const char* name;
    Operation operation;
    Dictionary answer;
  };
  // The order matters, as each step starts from the tags the one before left: gold and vip after
  // the add, vip after the delete, none after the clean. The list steps in between show the
  // service's state and not just the answer to a change.
  const Step steps[] = {
      // A repeated tag is sent once; one the service cannot take is left out.
      {"add", add({"gold", "vip", "gold", "not valid"}), kEmptySuccess},
      {"list after add", list(), tagsResult({"gold", "vip"})},
      {"delete", remove({"gold", "gold"}), kEmptySuccess},
      {"list after delete", list(), tagsResult({"vip"})},
      {"clean", clean(), kEmptySuccess},
      {"list after clean", list(), tagsResult({})},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const HandlerCalls::Call call = answerOf(step.operation);
    EXPECT_TRUE(call.success);
    EXPECT_EQ(Value(call.result), Value(step.answer));
    // On the push service's own thread.
    EXPECT_NE(call.thread, std::this_thread::get_id());
  }
  const std::vector<Dictionary> adds = kits::KitRecorder::read("push-service", "addTags");
  // One record means the four tags went out in a single call. Of gold, vip, gold and "not valid",
  // the first two remain, in their original order.
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0]["tags"], Value(Array{"gold", "vip"}));
  for (const char* call : {"addTags", "deleteTags", "cleanTags", "getTags"}) {
    for (const Dictionary& record : kits::KitRecorder::read("push-service", call)) {
      // The four kinds of call are expected to carry the same sequence number, so it cannot be
      // used to tell them apart.
      EXPECT_EQ(record["seq"], Value(3)) << call;
    }
  }
}

TEST_F(PushOperationsTest, AFailedTagOperationAnswersItsCodeAsTextWithItsMessage) {
  // One code for all four operations leaves the message as the only difference between the
  // expected answers.
  setSetting("pushTagResults",
             Dictionary{{"add", 6004}, {"delete", 6004}, {"clean", 6004}, {"get", 6004}});
  struct Case {
    const char* name;
    Operation operation;
    const char* msg;
  };
  const Case cases[] = {{"add", add({"gold"}), "标签添加失败"},
                        {"delete", remove({"gold"}), "删除标签失败"},
                        {"clean", clean(), "删除所有标签失败"},
                        {"list", list(), "获取所有标签失败"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandlerCalls::Call call = answerOf(c.operation);
    EXPECT_FALSE(call.success);
    EXPECT_EQ(Value(call.result), Value(failure("6004", c.msg)));
  }
  // Before set-up the service refuses with its own code.
  kits::PushService::shared().resetForTesting();
  // The add result is still set to 6004 at this point, so getting 6001 shows that the missing
  // set-up is noticed first. The message stays that of the add operation.
  EXPECT_EQ(Value(answerOf(add({"gold"})).result), Value(failure("6001", "标签添加失败")));
}

TEST_F(PushOperationsTest, TheRegistrationIdIsAnsweredAndWrittenToTheSystemLog) {
  setSetting("pushRegistrationId", "rid-42");
  // Must exist before the operation runs, because the line is written while the id is being
  // answered.
  platform::ScopedSystemLogCapture log;
  const HandlerCalls::Call call = answerOf([](auto h) { ZQPublicSDK::jgPush_regidWithHandler(h); });
  EXPECT_TRUE(call.success);
  EXPECT_EQ(Value(call.result), Value(Dictionary{{"result", Dictionary{{"regid", "rid-42"}}}}));
  const std::vector<std::string> lines = log.lines();
  // Looks for a line equal to this text, not one that merely contains it, so the wording and
  // spacing are part of the check.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "resCode : 0,registrationID: rid-42"),
            lines.end());

  // The id set above remains in place, so the failure comes from the code alone.
  setSetting("pushRegistrationCode", 6004);
  const HandlerCalls::Call failed =
      answerOf([](auto h) { ZQPublicSDK::jgPush_regidWithHandler(h); });
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(Value(failed.result), Value(failure("6004", "获取registrationID失败")));
}

// Starts from an authorized and initialized component, so a case that needs a refusal has to take
// one of these conditions away itself.
class LocalNotificationOperationsTest : public FacadeTest {
 protected:
  LocalNotificationOperationsTest() {
    setSetting("notificationAuthorization", "authorized");
    ZQSDK_Notification::shareInstance().initLocalNotificationWithOption({});
  }

  static Operation add(Dictionary params) {
    // Captured by value for the same reason as the tags above: the table outlives the call that
    // built the operation.
    return [params](auto h) { ZQPublicSDK::jgPush_local(Value(params), h); };
  }
  static Operation removal(Value identifier) {
    return [identifier](auto h) { ZQPublicSDK::jgPush_removeLocal(identifier, h); };
  }
  // Adds a notification due in a minute; its identifier.
  std::string addOne(const std::string& title) {
    // An interval of 60 seconds keeps the notification pending while a case counts and removes it.
    const HandlerCalls::Call call =
        answerOf(add({{"title", title}, {"body", "b"}, {"timeInterval", 60}}));
    EXPECT_TRUE(call.success);
    return call.result["result"]["push_id"].textOr();
  }

  // Turns the callback query into a plain call. The signal comes after the list has been moved, so
  // the list is complete once the wait succeeds.
  std::vector<platform::UserNotificationRequest> pending() const {
    std::vector<platform::UserNotificationRequest> requests;
    platform::Semaphore done(0);
    platform::UserNotificationCenter::current().getPendingNotificationRequests(
        [&](std::vector<platform::UserNotificationRequest> found) {
          requests = std::move(found);
          done.signal();
        });
    EXPECT_TRUE(done.wait(5));
    return requests;
  }
  // Drops the order and merges equal identifiers. Two notifications sharing an identifier would
  // therefore count as one, which gives the size checks in the removal cases their force.
  std::set<std::string> pendingIdentifiers() const {
    std::set<std::string> identifiers;
    for (const auto& request : pending()) identifiers.insert(request.identifier);
    return identifiers;
  }
};

TEST_F(LocalNotificationOperationsTest, AnAddAnswersTheIdentifierOfTheRequestItScheduled) {
  // The interval and the user info are passed as text on purpose. They must arrive converted: "90"
  // as a trigger of 90 seconds, and the JSON text as a dictionary with the entry gift.
  const HandlerCalls::Call call = answerOf(add({{"title", "领奖"},
                                                {"subTitle", "每日"},
                                                {"body", "快来"},
                                                {"timeInterval", "90"},
                                                {"userInfo", "{\"gift\":\"7\"}"}}));
  ASSERT_TRUE(call.success);
  const std::string identifier = call.result["result"]["push_id"].textOr();
  EXPECT_EQ(identifier, "local_push_1700000000");
  // A success holds the result key and nothing else, so no code or message accompanies it.
  EXPECT_EQ(call.result.keys(), std::vector<std::string>{"result"});

  const std::vector<platform::UserNotificationRequest> requests = pending();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].identifier, identifier);
  EXPECT_EQ(requests[0].content.title, "领奖");
  EXPECT_EQ(requests[0].content.subtitle, "每日");
  EXPECT_EQ(requests[0].content.body, "快来");
  EXPECT_EQ(Value(requests[0].content.userInfo), Value(Dictionary{{"gift", "7"}}));
  // Checked first because the next line reads through the trigger.
  ASSERT_TRUE(requests[0].trigger);
  EXPECT_EQ(requests[0].trigger->timeInterval(), 90);
}

TEST_F(LocalNotificationOperationsTest, RefusalsAnswerTheComponentsCodeAsText) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Dictionary params;
    const char* code;
  };
  const Dictionary complete{{"title", "t"}, {"body", "b"}, {"timeInterval", 60}};
  // The order of the rows matters, because what a row arranges is not undone. Authorization is
  // still denied in the last row, so its code 80402 shows that a component not started is reported
  // ahead of missing authorization.
  const Case cases[] = {
      {"no title", [] {}, {{"body", "b"}}, "10102"},
      {"no body", [] {}, {{"title", "t"}, {"userInfo", "not json"}}, "10102"},
      {"not authorized", [this] { setSetting("notificationAuthorization", "denied"); }, complete,
       "80403"},
      {"not started", [] { ZQSDK_Notification::resetForTesting(); }, complete, "80402"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const HandlerCalls::Call call = answerOf(add(c.params));
    EXPECT_FALSE(call.success);
    EXPECT_EQ(call.result["code"], Value(c.code));
    // The wording is left open; a refusal only has to carry some message.
    EXPECT_FALSE(call.result["msg"].textOr().empty());
  }
  // Covers all the rows at once: no refused add may leave a request behind.
  EXPECT_TRUE(pending().empty());
}

TEST_F(LocalNotificationOperationsTest, AnEmptyIdentifierRemovesEveryPendingNotification) {
  // An absent value, an empty text and a text of blanks must all be treated as no identifier,
  // which means remove everything.
  for (const Value& identifier : {Value(), Value(""), Value("  ")}) {
    SCOPED_TRACE(identifier.describe());
    addOne("a");
    addOne("b");
    // Two pending notifications are needed before the removal, or an operation that removes only
    // one could pass.
    ASSERT_EQ(pendingIdentifiers().size(), 2u);
    const HandlerCalls::Call call = answerOf(removal(identifier));
    EXPECT_TRUE(call.success);
    EXPECT_EQ(Value(call.result), Value(kEmptySuccess));
    EXPECT_TRUE(pendingIdentifiers().empty());
  }
}

TEST_F(LocalNotificationOperationsTest, AnIdentifierRemovesOnlyThatNotification) {
  const std::string first = addOne("a");
  const std::string second = addOne("b");
  const HandlerCalls::Call call = answerOf(removal(Value(first)));
  EXPECT_TRUE(call.success);
  EXPECT_EQ(Value(call.result), Value(kEmptySuccess));
  // Comparing the whole set shows both that the first is gone and that the second is untouched.
  EXPECT_EQ(pendingIdentifiers(), std::set<std::string>{second});

  // Without a started component a removal is refused with the same code as an add.
  ZQSDK_Notification::resetForTesting();
  EXPECT_EQ(answerOf(removal(Value(second))).result["code"], Value("80402"));
}

class ConsentOperationsTest : public FacadeTest {
 protected:
  // A consent update in a region where consent and the privacy-options form are required.
  void updateConsent() {
    setSetting("consentRequired", true);
    platform::Semaphore done(0);
    kits::ConsentInformation::shared().requestInfoUpdate(
        {}, [&](const std::optional<kits::KitError>&) { done.signal(); });
    // A failed ASSERT leaves only this helper; the calling case carries on with its next line.
    ASSERT_TRUE(done.wait(5));
  }
};

TEST_F(ConsentOperationsTest, ThePrivacyStatusIsAnsweredBeforeTheCallReturns) {
  // The state before the update has to come first, because nothing in the loop takes the update
  // back.
  for (bool updated : {false, true}) {
    SCOPED_TRACE(updated);
    if (updated) updateConsent();
    HandlerCalls calls;
    ZQPublicSDK::ump_isPrivacyHandler(calls.handler());
    // Counted without waiting, so a handler called later than the return would fail here.
    ASSERT_EQ(calls.calls().size(), 1u);
    EXPECT_EQ(calls.only().success, updated);
    // The result is the same in both passes. The yes or no is carried by the success flag alone,
    // so false here means that no privacy form is required and not that the call failed.
    EXPECT_EQ(Value(calls.only().result), Value(kEmptySuccess));
  }
}

TEST_F(ConsentOperationsTest, ThePrivacyFormAnswersItsOutcomeInTheResultShapes) {
  // Shown before both calls, so the consent update is the only thing that differs between the
  // refused and the shown form.
  app.showWindow(std::make_shared<platform::ViewController>());
  const HandlerCalls::Call refused = answerOf([](auto h) { ZQPublicSDK::ump_showWithHandler(h); });
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.result["code"], Value("80502"));
  // Only the beginning is fixed; the text after the comma may vary with the reason.
  EXPECT_TRUE(refused.result["msg"].textOr().starts_with("UMP展示成果失败，"));

  updateConsent();
  const HandlerCalls::Call shown = answerOf([](auto h) { ZQPublicSDK::ump_showWithHandler(h); });
  EXPECT_TRUE(shown.success);
  EXPECT_EQ(Value(shown.result), Value(kEmptySuccess));
}

class DeviceOperationsTest : public FacadeTest {};

TEST_F(DeviceOperationsTest, TheAddressIsTheLastKnownOneAndNoLookupStarts) {
  ZQSDKInfoModel::singleton().setLocalIP("203.0.113.7");
  EXPECT_EQ(ZQPublicSDK::getDeviceIP(), "203.0.113.7");
  // Reading the address must stay free of side effects: it returns the stored value and leaves the
  // lookup idle.
  EXPECT_FALSE(ZQDeviceBiz::isLookingUpForTesting());
}

TEST_F(DeviceOperationsTest, TheSettingsPageAndOtherAppsAreOpenedThroughTheApplication) {
  ZQPublicSDK::gotoDeviceSetting();
  ZQPublicSDK::jumpOtherAppWithUrlStr("https://sarvendel.test/event");
  ZQPublicSDK::jumpOtherAppWithUrlStr("");  // blank: nothing to open
  const std::vector<platform::ApplicationRecord> opened = app.records(platform::kRecordOpenURL);
  // Three calls but two records, since the blank address must not reach the application at all.
  // The records are then read in the order of the calls.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].details["url"], Value(platform::kOpenSettingsURLString));
  EXPECT_EQ(opened[0].details["success"], Value(true));
  EXPECT_EQ(opened[1].details["url"], Value("https://sarvendel.test/event"));
}

TEST_F(DeviceOperationsTest, PermissionsAreCheckedAndRequestedByTheDeviceComponent) {
  struct Case {
    const char* photo;
    bool granted;
  };
  // Limited photo access counts as not granted, just like denied; only full authorization gives
  // true.
  for (const Case& c : {Case{"authorized", true}, Case{"denied", false}, Case{"limited", false}}) {
    SCOPED_TRACE(c.photo);
    setSetting("photoAuthorization", c.photo);
    EXPECT_EQ(ZQPublicSDK::checkPermission(2), c.granted);
  }
  EXPECT_FALSE(ZQPublicSDK::checkPermission(3));
  ZQPublicSDK::requestPermission(2);
  const std::vector<std::string> requests = platform::Authorization::requestsForTesting();
  // Guards the read of the last entry, which is the request made just above.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), platform::kAuthorizationPhotoLibrary);
}

}  // namespace
}  // namespace facadetest
