/*
 * Reads single parameters out of the stored dictionary. The integer and double readers share one
 * type check that throws before any conversion, while the JSON readers pass the raw value to the
 * template tool, which logs bad text and gives an empty dictionary. Storing an at-once answer uses
 * the same lookup to find its key.
 */
#include "host/ZQSDKAdapterParameters.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "host/ZQSDK_Template_Tool.h"
#include "host/ZQSDK_Unity_IOSPlugin.h"

platform::Value ZQSDKAdapterParameters::value(std::string_view key) const {
  return ZQSDK_Template_Tool::getValueFromDicWithDic(params_, key);
}

platform::Value ZQSDKAdapterParameters::numeric(std::string_view key) const {
  platform::Value found = value(key);
  // Checks the kind only: absent passes and becomes 0 in the caller's conversion, and a text
  // passes whatever it contains.
  if (!found.isAbsent() && !found.isNumber() && !found.isText()) {
    throw std::invalid_argument("\"" + std::string(key) +
                                "\" has no number value: " + found.describe());
  }
  return found;
}

int64_t ZQSDKAdapterParameters::intValue(std::string_view key) const {
  const int64_t wide = numeric(key).integerValue();
  // 3000000000 becomes 2147483647 here; a plain cast would turn it negative.
  return std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

int64_t ZQSDKAdapterParameters::int64Value(std::string_view key) const {
  return numeric(key).integerValue();
}

double ZQSDKAdapterParameters::doubleValue(std::string_view key) const {
  return numeric(key).doubleValue();
}

platform::Value ZQSDKAdapterParameters::json(std::string_view key) const {
  return ZQSDK_Template_Tool::getJsonWithStr(value(key));
}

platform::Dictionary ZQSDKAdapterParameters::jsonDictionary(std::string_view key) const {
  const platform::Value object = json(key);
  const platform::Dictionary* dictionary = object.dictionary();
  // A JSON list parses without error, so json() returns it and this check is what rejects it.
  if (dictionary == nullptr) {
    throw std::invalid_argument("\"" + std::string(key) + "\" holds no JSON object");
  }
  return *dictionary;
}

void ZQSDKAdapterParameters::answerAtOnce(const platform::Value& answer) const {
  const platform::Value key = value(ZQSDK_Unity_IOSPlugin::kUserDefaultKey);
  // The at-once entry puts this key in. Without it, or with a key that is no text, the answer is
  // dropped silently.
  if (!key.isText()) return;
  ZQSDK_Template_Tool::setObjectToDefaults(*key.text(), answer);
}
