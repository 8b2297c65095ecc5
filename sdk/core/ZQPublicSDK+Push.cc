// The facade's push-tag, registration-id, local-notification and consent operations, which
// shape each component outcome as a result dictionary before they answer.

#include <functional>
#include <set>
#include <string>

#include "kits/PushService.h"
#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/channels/ZQSDK_UMP_Processor.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_Tool_POI.h"

namespace {

using platform::Dictionary;
using platform::Value;

// The push service echoes it back; nothing here tells requests apart by it.
constexpr int64_t kTagSequence = 3;

// A text as it is, a number as its "%@" text, anything else "".
std::string textOf(const Value& value) {
  // text() gives null when the value holds no text, so the number case below is reached only then.
  // A title sent as the number 42 thus still becomes "42", while a dictionary or an array becomes
  // "".
  if (const std::string* text = value.text()) return *text;
  return value.isNumber() ? value.describe() : std::string();
}

// The default result makes a plain succeed(handler) answer with an empty dictionary, so the host
// finds a result entry even when there is nothing to tell.
void succeed(const ZQSDK_CompletionHandler& handler, Dictionary result = {}) {
  if (handler) handler(true, ZQSDK_Tool_POI::IOSToUnitySuc(Value(std::move(result))));
}

void fail(const ZQSDK_CompletionHandler& handler, int64_t code, const std::string& msg) {
  // The shaping call takes a 32-bit code, so the component's 64-bit code is narrowed here; only
  // codes within the 32-bit range reach the host unchanged.
  if (handler) handler(false, ZQSDK_Tool_POI::IOSToUnityError(static_cast<int32_t>(code), msg));
}

// A tag request's answer: success with an empty result for code 0, else `failureMsg`.
kits::PushService::TagsCompletion tagAnswer(const ZQSDK_CompletionHandler& handler,
                                            const char* failureMsg) {
  // The answer may come after the request call has returned, so the handler is captured by copy.
  // `failureMsg` is captured as a bare pointer and must outlive the request; the callers below
  // pass string literals, which last for the whole process. A text built at run time would need to
  // be captured as a std::string.
  return [handler, failureMsg](int64_t code, const std::set<std::string>&, int64_t) {
    if (code == kits::PushService::kResultOk) {
      succeed(handler);
    } else {
      // The host gets the service's own code but the caller's fixed text, as the service's tag
      // answer carries no message.
      fail(handler, code, failureMsg);
    }
  };
}

// The components' success and failure blocks, answering the handler in the result shapes.
using SucBlock = std::function<void(const std::string& message)>;
using FailBlock = std::function<void(int64_t code, const std::string& message)>;

// Drops the component's message, so the host sees only the empty success.
SucBlock emptySuccess(const ZQSDK_CompletionHandler& handler) {
  return [handler](const std::string&) { succeed(handler); };
}

// Unlike tagAnswer(), this passes on the component's own message along with its code.
FailBlock failure(const ZQSDK_CompletionHandler& handler) {
  return [handler](int64_t code, const std::string& msg) { fail(handler, code, msg); };
}

}  // namespace

void ZQPublicSDK::jgPush_addTags(const platform::Array& tags,
                                 const ZQSDK_CompletionHandler& handler) {
  kits::PushService::shared().addTags(ZQSDK_JGPush_Processor::setTags(tags),
                                      tagAnswer(handler, "标签添加失败"), kTagSequence);
}

void ZQPublicSDK::jgPush_cleanTagsWithHandler(const ZQSDK_CompletionHandler& handler) {
  kits::PushService::shared().cleanTags(tagAnswer(handler, "删除所有标签失败"), kTagSequence);
}

void ZQPublicSDK::jgPush_deleteTags(const platform::Array& tags,
                                    const ZQSDK_CompletionHandler& handler) {
  kits::PushService::shared().deleteTags(ZQSDK_JGPush_Processor::setTags(tags),
                                         tagAnswer(handler, "删除标签失败"), kTagSequence);
}

void ZQPublicSDK::jgPush_getTagsWithHandler(const ZQSDK_CompletionHandler& handler) {
  // Written out instead of using tagAnswer(), because that helper throws away the tag set which is
  // the whole point of this request.
  kits::PushService::shared().getTags(
      [handler](int64_t code, const std::set<std::string>& tags, int64_t) {
        if (code != kits::PushService::kResultOk) {
          fail(handler, code, "获取所有标签失败");
          return;
        }
        platform::Array list;
        // A std::set is walked in sorted order without duplicates, so the host gets the tags
        // sorted, not in the order they were added: "vip" added before "eu" comes back as "eu",
        // "vip". With no tags the list is empty but the "tags" key is still there.
        for (const std::string& tag : tags) list.emplace_back(tag);
        succeed(handler, {{"tags", std::move(list)}});
      },
      kTagSequence);
}

void ZQPublicSDK::jgPush_regidWithHandler(const ZQSDK_CompletionHandler& handler) {
  kits::PushService::shared().registrationID([handler](int64_t code,
                                                       const std::string& registrationID) {
    platform::systemLog(platform::format("resCode : %d,registrationID: %@", code, registrationID));
    if (code == kits::PushService::kResultOk) {
      // The id is sent to the host only for code 0; on failure the host gets the code and the
      // fixed text instead.
      succeed(handler, {{"regid", registrationID}});
    } else {
      fail(handler, code, "获取registrationID失败");
    }
  });
}

void ZQPublicSDK::jgPush_local(const platform::Value& params,
                               const ZQSDK_CompletionHandler& handler) {
  // "userInfo" arrives as JSON text and is parsed here, so the notification component receives the
  // parsed value and not the text.
  const Value userInfo =
      ZQSDK_Tool::getJsonWithStr(ZQSDK_Tool::getValueFromDicWithDic(params, "userInfo"));
  // The three texts go through textOf(), so numbers are accepted for them and other kinds of value
  // become "". The interval is read as an integer, so it cannot carry a fraction of a second.
  ZQSDK_Notification::addLocalNotificationWithTitle(
      textOf(ZQSDK_Tool::getValueFromDicWithDic(params, "title")),
      textOf(ZQSDK_Tool::getValueFromDicWithDic(params, "subTitle")),
      textOf(ZQSDK_Tool::getValueFromDicWithDic(params, "body")),
      ZQSDK_Tool::getValueFromDicWithDic(params, "timeInterval").integerValue(), userInfo,
      [handler](const std::string& identifier) {
        // The identifier is what jgPush_removeLocal() takes to remove this one notification, so a
        // host that wants to cancel it later has to keep "push_id".
        succeed(handler, {{"push_id", identifier}});
      },
      failure(handler));
}

void ZQPublicSDK::jgPush_removeLocal(const platform::Value& identifier,
                                     const ZQSDK_CompletionHandler& handler) {
  // The test is made on the raw value, before textOf(), because an empty identifier selects a
  // different operation: it clears everything instead of one entry. An identifier sent as the
  // number 7 is not text, so it is turned into "7" for the lookup.
  if (ZQSDK_Tool::isEmpty(identifier)) {
    ZQSDK_Notification::removeAllNotification(emptySuccess(handler), failure(handler));
  } else {
    ZQSDK_Notification::removeNotificationWithIdentifierID(textOf(identifier),
                                                           emptySuccess(handler), failure(handler));
  }
}

void ZQPublicSDK::ump_showWithHandler(const ZQSDK_CompletionHandler& handler) {
  // Both outcomes of the form use the shared blocks, so the handler gets either an empty success
  // or the component's own code and message.
  ZQSDK_UMP_Processor::showUMPWithSuc(emptySuccess(handler), failure(handler));
}

void ZQPublicSDK::ump_isPrivacyHandler(const ZQSDK_CompletionHandler& handler) {
  // The answer can only go through the handler, so without one the consent state is not even read.
  if (!handler) return;
  // The flag here is the answer itself and not a sign of success or failure: false means "no", and
  // the dictionary has the success shape in both cases. A host that treats false as an error would
  // misread it.
  handler(ZQSDK_UMP_Processor::isPrivacy(), ZQSDK_Tool_POI::IOSToUnitySuc(Value(Dictionary{})));
}
