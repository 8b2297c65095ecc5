#pragma once
// What the user has allowed the app's notifications to do, the option bits an app asks for and
// shows with, and the error the centre hands to a completion.
// The numbers are the platform's own (authorized is 2; badge, sound and alert are 1, 2 and 4),
// since callers pass and compare them as numbers.
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class UserNotificationAuthorizationStatus : int {
  kNotDetermined = 0,
  kDenied = 1,
  kAuthorized = 2,
  kProvisional = 3,
};

// The device-settings text of a status ("notDetermined", "denied", "authorized",
// "provisional") and back; nullopt for any other text.
std::string_view authorizationStatusName(UserNotificationAuthorizationStatus status);
std::optional<UserNotificationAuthorizationStatus> authorizationStatusNamed(std::string_view name);

enum class UserNotificationSetting : int {
  kNotSupported = 0,
  kDisabled = 1,
  kEnabled = 2,
};

struct UserNotificationSettings {
  UserNotificationAuthorizationStatus authorizationStatus =
      UserNotificationAuthorizationStatus::kNotDetermined;
  // Whether the app's notifications are listed in the device's notification centre.
  UserNotificationSetting notificationCenterSetting = UserNotificationSetting::kDisabled;
};

// Bits of what an app asks authorization for.
struct UserNotificationAuthorizationOption {
  static constexpr uint32_t kBadge = 1;
  static constexpr uint32_t kSound = 2;
  static constexpr uint32_t kAlert = 4;
  static constexpr uint32_t kCarPlay = 8;
  static constexpr uint32_t kProvidesAppNotificationSettings = 32;
};

// Bits of how a notification delivered while the app runs is shown.
struct UserNotificationPresentationOption {
  static constexpr uint32_t kBadge = 1;
  static constexpr uint32_t kSound = 2;
  static constexpr uint32_t kAlert = 4;
};

struct UserNotificationError {
  int64_t code = 0;
  std::string message;

  // The "%@" text: `Error Domain=platform.UserNotifications Code=<code> "<message>"`.
  std::string description() const;

  bool operator==(const UserNotificationError&) const = default;
};

}  // namespace platform
