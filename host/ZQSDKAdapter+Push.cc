// The push, local-notification and consent operations of the adapter's table.

#include <optional>
#include <stdexcept>
#include <string>

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"
#include "sdk/core/ZQSDK_Const.h"

namespace {

// Every piece between the commas, untrimmed and empty ones kept ("a," gives "a" and "").
platform::Array splitTags(const std::string& tags) {
  platform::Array pieces;
  std::string::size_type start = 0;
  // Each round cuts one piece and steps past its comma. For "a,b" the first round takes "a" and
  // moves start to 2; the second finds no comma, takes "b" and returns. An empty text still gives
  // one piece, "".
  for (;;) {
    const std::string::size_type comma = tags.find(',', start);
    // Without a further comma, comma is npos and the count comma - start is huge; substr() cuts it
    // at the end of the text. After a trailing comma start equals the length, which substr() still
    // accepts and answers with "".
    pieces.emplace_back(tags.substr(start, comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// The tag list of "tags"; nullopt when the game sent none, which the operations refuse.
std::optional<platform::Array> readTags(const platform::Value& params) {
  const platform::Value text = ZQSDKAdapterParameters(params).value("tags");
  // This test has to come before the next one: an absent value is no text either, and would throw
  // instead of giving the game its refusal message.
  if (text.isAbsent()) return std::nullopt;
  if (!text.isText()) throw std::invalid_argument("\"tags\" is no text: " + text.describe());
  platform::Array tags = splitTags(*text.text());
  if (tags.empty()) return std::nullopt;
  return tags;
}

// sendMsgToUnity() looks for just these keys and sends them as "service_code" and "service_msg".
// The dictionary is built once and never freed, so the returned reference stays valid for the
// whole process.
const platform::Dictionary& missingTags() {
  static const platform::Dictionary* const refusal =
      new platform::Dictionary{{"code", "10101"}, {"msg", "请输入标签值"}};
  return *refusal;
}

}  // namespace

void ZQSDKAdapter::f_jgPush_addTags(const platform::Value& params) {
  const std::optional<platform::Array> tags = readTags(params);
  if (!tags) {
    // The refusal carries the same message type as a real answer, with success no, and is sent
    // before this call returns; the facade is not called.
    sendMsgToUnity(false, ZQSDK_Const::kPushAddTags, 0, missingTags());
    return;
  }
  facade()->jgPush_addTags(*tags, answerAs(ZQSDK_Const::kPushAddTags, 0));
}

void ZQSDKAdapter::f_jgPush_deleteTags(const platform::Value& params) {
  const std::optional<platform::Array> tags = readTags(params);
  if (!tags) {
    sendMsgToUnity(false, ZQSDK_Const::kPushDeleteTags, 0, missingTags());
    return;
  }
  facade()->jgPush_deleteTags(*tags, answerAs(ZQSDK_Const::kPushDeleteTags, 0));
}

void ZQSDKAdapter::f_jgPush_cleanTags(const platform::Value&) {
  facade()->jgPush_cleanTagsWithHandler(answerAs(ZQSDK_Const::kPushCleanTags, 0));
}

void ZQSDKAdapter::f_jgPush_getTags(const platform::Value&) {
  facade()->jgPush_getTagsWithHandler(answerAs(ZQSDK_Const::kPushGetTags, 0));
}

void ZQSDKAdapter::f_jgPush_regid(const platform::Value&) {
  facade()->jgPush_regidWithHandler(answerAs(ZQSDK_Const::kPushRegid, 0));
}

// The notification component reads its own keys from the whole parameter dictionary.
void ZQSDKAdapter::f_jgPush_local(const platform::Value& params) {
  facade()->jgPush_local(params, answerAs(ZQSDK_Const::kPushLocal, 0));
}

void ZQSDKAdapter::f_jgPush_removeLocal(const platform::Value& params) {
  // "push_id" is handed on as the game sent it, so a number stays a number.
  facade()->jgPush_removeLocal(ZQSDKAdapterParameters(params).value("push_id"),
                               answerAs(ZQSDK_Const::kPushRemoveLocal, 0));
}

void ZQSDKAdapter::f_ump_show(const platform::Value&) {
  facade()->ump_showWithHandler(answerAs(ZQSDK_Const::kConsentShow, 0));
}

void ZQSDKAdapter::f_ump_isPrivacy(const platform::Value&) {
  facade()->ump_isPrivacyHandler(answerAs(ZQSDK_Const::kConsentIsPrivacy, 0));
}
