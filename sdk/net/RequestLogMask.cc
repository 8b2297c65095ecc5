#include "sdk/net/RequestLogMask.h"

#include <string>

bool RequestLogMask::isSecretKey(std::string_view key) {
  std::string folded;
  for (const char c : key) {
    if (c == '_' || c == '-') continue;
    folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded.find("token") != std::string::npos || folded.find("secret") != std::string::npos ||
         folded == "authorizationcode" || folded == "authcode" || folded == "signature" ||
         folded == "salt";
}

platform::Value RequestLogMask::masked(const platform::Value& value) {
  if (const platform::Dictionary* dictionary = value.dictionary()) {
    platform::Dictionary copy;
    for (const auto& [key, entry] : *dictionary) {
      copy.set(key, isSecretKey(key) ? platform::Value(kMask) : masked(entry));
    }
    return copy;
  }
  if (const platform::Array* array = value.array()) {
    platform::Array copy;
    copy.reserve(array->size());
    for (const platform::Value& element : *array) copy.push_back(masked(element));
    return copy;
  }
  return value;
}
