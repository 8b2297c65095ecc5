/*
 * Shapes success and error replies as dictionaries.
 */
#include "sdk/core/ZQSDK_Tool_POI.h"

#include <string>

platform::Dictionary ZQSDK_Tool_POI::IOSToUnitySuc(const platform::Value& dic) {
  const platform::Dictionary* dictionary = dic.dictionary();
  if (dictionary == nullptr) return {};
  // {"a": 1} becomes {"result": {"a": 1}}; a dictionary already holding "result" is not wrapped
  // again.
  if (dictionary->contains("result")) return *dictionary;
  return {{"result", *dictionary}};
}

platform::Dictionary ZQSDK_Tool_POI::IOSToUnityError(int32_t code, const platform::Value& errorMsg) {
  // The code travels as text: 5 becomes "5".
  return {{"code", std::to_string(code)}, {"msg", errorMsg.textOr("")}};
}
