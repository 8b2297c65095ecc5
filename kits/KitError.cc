/*
 * Turns a kit's error into log text or a dictionary, and builds one from a scripted dictionary.
 */
#include "kits/KitError.h"

namespace kits {

std::string KitError::description() const {
  return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + message + "\"";
}

platform::Dictionary KitError::toDictionary() const {
  return {{"domain", domain}, {"code", static_cast<long long>(code)}, {"message", message}};
}

std::optional<KitError> KitError::fromScript(std::string domain, const platform::Value& value) {
  // Only the kind is checked: an empty dictionary still gives an error.
  if (!value.isDictionary()) return std::nullopt;
  return KitError{std::move(domain), value["code"].integerValue(), value["message"].textOr()};
}

}  // namespace kits
