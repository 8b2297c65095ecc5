#pragma once
// What the user-notification centre schedules and shows: the content of a notification, the
// trigger that decides when it falls due, the request that pairs them under an identifier, the
// delivered notification and the user's response to it.
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace platform {

struct UserNotificationContent {
  std::string title;
  std::string subtitle;  // empty: none
  std::string body;
  Dictionary userInfo;
  bool sound = false;            // plays the default sound
  std::optional<int64_t> badge;  // the icon badge number to show; nullopt leaves it alone

  bool operator==(const UserNotificationContent&) const = default;
};

// When a request falls due. A request without a trigger is delivered at once.
class UserNotificationTrigger {
 public:
  enum class Kind { kTimeInterval, kPush };

  // Falls due once, `seconds` after the request was added. Throws std::invalid_argument unless
  // `seconds` is greater than 0 (and finite): the platform refuses such a trigger outright.
  static UserNotificationTrigger timeInterval(double seconds);
  // Marks a notification that arrived through remote push.
  static UserNotificationTrigger push();

  Kind kind() const { return kind_; }
  bool isPush() const { return kind_ == Kind::kPush; }
  double timeInterval() const { return seconds_; }  // 0 for a push trigger

  bool operator==(const UserNotificationTrigger&) const = default;

 private:
  UserNotificationTrigger(Kind kind, double seconds) : kind_(kind), seconds_(seconds) {}

  Kind kind_;
  double seconds_;
};

struct UserNotificationRequest {
  std::string identifier;  // a later request with the same identifier replaces a pending one
  UserNotificationContent content;
  std::optional<UserNotificationTrigger> trigger;

  bool operator==(const UserNotificationRequest&) const = default;
};

// A request that has fallen due and been shown.
struct UserNotification {
  UserNotificationRequest request;
  Date date;  // when it was delivered, by Clock::current()

  bool operator==(const UserNotification&) const = default;
};

// The user's tap on a delivered notification.
struct UserNotificationResponse {
  UserNotification notification;
};

}  // namespace platform
