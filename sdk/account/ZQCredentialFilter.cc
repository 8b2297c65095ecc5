#include "sdk/account/ZQCredentialFilter.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 10> kCredentialKeys = {
    "token",        "account_token", "accessToken", "authenticationToken", "access_token",
    "auth_token",   "token_secret",  "identityToken", "authorizationCode", "authorization_code",
};

}  // namespace

bool ZQCredentialFilter::isCredentialKey(std::string_view key) {
  return std::find(kCredentialKeys.begin(), kCredentialKeys.end(), key) != kCredentialKeys.end();
}

platform::Dictionary ZQCredentialFilter::withoutCredentials(const platform::Dictionary& dictionary) {
  platform::Dictionary kept;
  for (const auto& [key, value] : dictionary) {
    if (!isCredentialKey(key)) kept.set(key, withoutCredentials(value));
  }
  return kept;
}

platform::Value ZQCredentialFilter::withoutCredentials(const platform::Value& value) {
  if (const platform::Dictionary* dictionary = value.dictionary()) {
    return withoutCredentials(*dictionary);
  }
  if (const platform::Array* array = value.array()) {
    platform::Array kept;
    kept.reserve(array->size());
    for (const platform::Value& element : *array) kept.push_back(withoutCredentials(element));
    return kept;
  }
  return value;
}
