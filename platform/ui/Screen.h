#pragma once
// The device's main screen, from the device settings "screenWidth" and "screenHeight" (points)
// and "screenScale" (pixels per point).
// Thread-safety: stateless; reads the current device on every call, from any thread.

#include "platform/ui/Geometry.h"

namespace platform {

class Screen {
 public:
  static Screen& main();

  // Origin 0, 0 and the screen's size in points.
  Rect bounds() const;
  double scale() const;

 private:
  Screen() = default;
};

}  // namespace platform
