/*
 * Wraps the device's scripted payload dictionary as launch options; a setting of another kind
 * yields empty options.
 */
#include "platform/notifications/RemoteNotificationLaunch.h"

namespace platform {

Dictionary remoteNotificationLaunchOptions(const Device& device) {
  Value payload = device.setting("launchRemoteNotification");
  if (!payload.isDictionary()) return {};
  return Dictionary{{kLaunchOptionsRemoteNotificationKey, std::move(payload)}};
}

}  // namespace platform
