#include "platform/notifications/UserNotificationSettings.h"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<UserNotificationAuthorizationStatus, std::string_view>, 4>
    kStatusNames{{
        {UserNotificationAuthorizationStatus::kNotDetermined, "notDetermined"},
        {UserNotificationAuthorizationStatus::kDenied, "denied"},
        {UserNotificationAuthorizationStatus::kAuthorized, "authorized"},
        {UserNotificationAuthorizationStatus::kProvisional, "provisional"},
    }};

}  // namespace

std::string_view authorizationStatusName(UserNotificationAuthorizationStatus status) {
  for (const auto& [each, name] : kStatusNames) {
    if (each == status) return name;
  }
  return "notDetermined";
}

std::optional<UserNotificationAuthorizationStatus> authorizationStatusNamed(std::string_view name) {
  for (const auto& [status, each] : kStatusNames) {
    if (each == name) return status;
  }
  return std::nullopt;
}

std::string UserNotificationError::description() const {
  return "Error Domain=platform.UserNotifications Code=" + std::to_string(code) + " \"" + message +
         "\"";
}

}  // namespace platform
