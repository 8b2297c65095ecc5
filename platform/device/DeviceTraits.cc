/*
 * Reads traits from the current device's settings, so "iPad13,1" is a pad and version "16.4" is at
 * least 16.
 */
#include "platform/device/DeviceTraits.h"

#include "platform/device/Device.h"

namespace platform {

InterfaceIdiom currentInterfaceIdiom() {
  const std::string model = Device::current().setting("model").textOr("");
  return model.starts_with("iPad") ? InterfaceIdiom::kPad : InterfaceIdiom::kPhone;
}

bool systemVersionAtLeast(int64_t major) {
  return Device::current().setting("systemVersion").integerValue() >= major;
}

}  // namespace platform
