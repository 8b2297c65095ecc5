#pragma once
// The launch of the app by a tap on a remote notification, as the simulated device scripts it:
// the device setting "launchRemoteNotification" holds the notification's payload dictionary.
// Thread-safety: stateless.

#include "platform/base/Value.h"
#include "platform/device/Device.h"

namespace platform {

// The launch-options key under which the app finds the payload of the remote notification that
// launched it.
inline constexpr char kLaunchOptionsRemoteNotificationKey[] =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

// The launch options the device hands the app: {kLaunchOptionsRemoteNotificationKey: payload}
// when the setting holds a dictionary, else empty.
Dictionary remoteNotificationLaunchOptions(const Device& device);

}  // namespace platform
