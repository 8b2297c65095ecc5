/*
 * Puts stricter checks around the SDK's tool functions and adds user-defaults access, a delayed
 * task and vibration. The emptiness test is the common guard: JSON parsing and both user-defaults
 * methods pass through it first. JSON failures in either direction are logged and become empty
 * results, so callers get no exception from them.
 */
#include "host/ZQSDK_Template_Tool.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/base/SystemLog.h"
#include "platform/device/Haptics.h"
#include "platform/storage/UserDefaults.h"
#include "sdk/core/ZQSDK_JsonText.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_Tool_GCD.h"

platform::Value ZQSDK_Template_Tool::getValueFromDicWithDic(const platform::Value& object,
                                                            std::string_view key) {
  return ZQSDK_Tool::getValueFromDicWithDic(object, key);
}

bool ZQSDK_Template_Tool::isEmpty(const platform::Value& object) {
  // Only none and text go on to the SDK's test, so a number or a dictionary is reported as a
  // misuse and not judged empty or filled.
  if (!object.isNone() && !object.isText()) {
    throw std::invalid_argument("isEmpty: not a text: " + object.describe());
  }
  return ZQSDK_Tool::isEmpty(object);
}

platform::Value ZQSDK_Template_Tool::isEntiyWithKey(const platform::Value& object) {
  return ZQSDK_Tool::isEntiyWithKey(object);
}

std::string ZQSDK_Template_Tool::getJsonStrWithDic(const platform::Value& object) {
  const platform::Dictionary* dictionary = object.dictionary();
  // A list ends here too and gives "", although getJsonWithStr() can return one, so the two
  // methods do not mirror each other for lists.
  if (dictionary == nullptr) return "";
  std::string error;
  std::optional<std::string> text = ZQSDK_JsonText::singleLine(*dictionary, &error);
  if (!text) {
    platform::systemLog(error);
    platform::systemLog("getJsonStrWithDic-->" + error);
    return "";
  }
  return *text;
}

platform::Value ZQSDK_Template_Tool::getJsonWithStr(const platform::Value& text) {
  try {
    // Must stay inside the try: isEmpty() throws for a number or a dictionary, and the catch turns
    // that into a log line and an empty dictionary. Past this line the value is a text, so
    // text.text() can be dereferenced.
    if (isEmpty(text)) return platform::Dictionary{};
    return ZQSDK_JsonText::parseContainer(*text.text());
  } catch (const std::exception& exception) {
    platform::systemLog(std::string("getJsonWithStr-->") + exception.what());
    return platform::Dictionary{};
  }
}

void ZQSDK_Template_Tool::setObjectToDefaults(std::string_view key, const platform::Value& value) {
  // An empty text is still stored as a value, and
  // ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod() needs that to clear an old answer. Only the
  // key must be non-empty.
  if (value.isAbsent() || isEmpty(platform::Value(key))) return;
  platform::UserDefaults::standard().set(std::string(key), value);
}

platform::Value ZQSDK_Template_Tool::objectForKeyByDefaults(std::string_view key) {
  if (isEmpty(platform::Value(key))) return {};
  return platform::UserDefaults::standard().object(key);
}

void ZQSDK_Template_Tool::addDelayTask(float seconds, Task task) {
  ZQSDK_Tool_GCD::addDelayTask(seconds, std::move(task));
}

void ZQSDK_Template_Tool::setVibrator(int32_t milliseconds) {
  using platform::kSystemSoundVibrate;
  platform::playSystemSound(kSystemSoundVibrate);
  // Each end of the sound starts it again, so the vibration has no end of its own and lasts until
  // the delayed task below removes this completion.
  platform::addSystemSoundCompletion(kSystemSoundVibrate,
                                     [] { platform::playSystemSound(kSystemSoundVibrate); });
  // Whole seconds only: 1999 ms vibrates 1 s.
  const float seconds = static_cast<float>(milliseconds / 1000);
  addDelayTask(seconds, [] {
    platform::disposeSystemSound(kSystemSoundVibrate);
    platform::removeSystemSoundCompletion(kSystemSoundVibrate);
  });
}

void ZQSDK_Template_Tool::setShortVibrator() {
  platform::ImpactFeedbackGenerator generator(platform::ImpactStyle::kMedium);
  // Readies the haptic hardware first, so that the impact follows with less delay.
  generator.prepare();
  generator.impactOccurred();
}
