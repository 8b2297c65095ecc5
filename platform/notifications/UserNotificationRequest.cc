#include "platform/notifications/UserNotificationRequest.h"

#include <cmath>
#include <stdexcept>

namespace platform {

UserNotificationTrigger UserNotificationTrigger::timeInterval(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    throw std::invalid_argument("time interval must be greater than 0");
  }
  return UserNotificationTrigger(Kind::kTimeInterval, seconds);
}

UserNotificationTrigger UserNotificationTrigger::push() {
  return UserNotificationTrigger(Kind::kPush, 0);
}

}  // namespace platform
