#include "platform/codec/FormEncoding.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/base/Hex.h"

namespace platform {
namespace {

bool isUnescaped(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '?' || c == '/';
}

std::string percentEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnescaped(c)) {
      escaped += ch;
    } else {
      appendPercentEscape(escaped, c);
    }
  }
  return escaped;
}

void appendPairs(const std::string& key, const Value& value, std::vector<std::string>& pairs);

void appendDictionary(const std::string& prefix, const Dictionary& dictionary,
                      std::vector<std::string>& pairs) {
  std::vector<const Dictionary::Entry*> entries;
  for (const auto& entry : dictionary) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  for (const auto* entry : entries) {
    appendPairs(prefix.empty() ? entry->first : prefix + "[" + entry->first + "]", entry->second,
                pairs);
  }
}

void appendPairs(const std::string& key, const Value& value, std::vector<std::string>& pairs) {
  if (const Dictionary* dictionary = value.dictionary()) {
    appendDictionary(key, *dictionary, pairs);
  } else if (const Array* array = value.array()) {
    for (const Value& element : *array) appendPairs(key + "[]", element, pairs);
  } else {
    pairs.push_back(percentEscape(key) + "=" + percentEscape(value.describe()));
  }
}

}  // namespace

std::string formEncode(const Dictionary& parameters) {
  std::vector<std::string> pairs;
  appendDictionary("", parameters, pairs);
  std::string text;
  for (const std::string& pair : pairs) {
    if (!text.empty()) text += '&';
    text += pair;
  }
  return text;
}

}  // namespace platform
