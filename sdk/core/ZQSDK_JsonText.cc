/*
 * Turns dictionaries into one-line JSON text and text back into containers.
 */
#include "sdk/core/ZQSDK_JsonText.h"

#include <algorithm>

#include "platform/codec/Json.h"

std::optional<std::string> ZQSDK_JsonText::singleLine(const platform::Dictionary& dictionary,
                                                      std::string* error) {
  std::optional<std::string> text = platform::json::writePretty(dictionary, error);
  // JSON strings hold line feeds only in escaped form, so this removes layout and never content.
  if (text) text->erase(std::remove(text->begin(), text->end(), '\n'), text->end());
  return text;
}

platform::Value ZQSDK_JsonText::parseContainer(std::string_view text) {
  platform::Value parsed = platform::json::parse(text);
  // "[]" stays an empty list; "7" becomes an empty dictionary.
  if (parsed.isDictionary() || parsed.isArray()) return parsed;
  return platform::Dictionary{};
}
