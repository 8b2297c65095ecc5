#include "platform/ui/Screen.h"

#include "platform/device/Device.h"

namespace platform {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

Rect Screen::bounds() const {
  const Device& device = Device::current();
  return Rect{0, 0, device.setting("screenWidth").doubleValue(),
              device.setting("screenHeight").doubleValue()};
}

double Screen::scale() const { return Device::current().setting("screenScale").doubleValue(); }

}  // namespace platform
