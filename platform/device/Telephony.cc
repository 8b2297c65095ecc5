/*
 * Answers each telephony question from one device setting, read afresh through settingText(),
 * which tells a missing setting (the fallback) from an empty one (no answer).
 */
#include "platform/device/Telephony.h"

#include <string_view>

#include "platform/device/Device.h"

namespace platform {
namespace {

// The setting's text, `fallback` when the device has none; nullopt for an empty text.
std::optional<std::string> settingText(std::string_view key, std::string_view fallback) {
  const Value value = Device::current().setting(key);
  // A value that is not text, such as the number 460, also gives the fallback.
  std::string text = value.isText() ? *value.text() : std::string(fallback);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> Telephony::currentRadioAccessTechnology() {
  return settingText("radioTechnology", kRadioAccessTechnologyLTE);
}

std::optional<std::string> Telephony::mobileCountryCode() {
  return settingText("carrierMCC", "460");
}

std::optional<std::string> Telephony::mobileNetworkCode() {
  return settingText("carrierMNC", "01");
}

CellularDataRestriction Telephony::cellularDataRestriction() {
  // A missing setting reads as not restricted, while an empty one becomes "" here and ends as
  // kUnknown, as an unlisted word does.
  const std::string text = settingText("cellularDataRestriction", "notRestricted").value_or("");
  if (text == "notRestricted") return CellularDataRestriction::kNotRestricted;
  if (text == "restricted") return CellularDataRestriction::kRestricted;
  return CellularDataRestriction::kUnknown;
}

}  // namespace platform
