#pragma once
// A font: the stand-in draws nothing, so a font is the system font at a point size.
// Thread-safety: plain value.

namespace platform {

struct Font {
  double pointSize = 17;
  static Font systemFont(double pointSize) { return Font{pointSize}; }
  bool operator==(const Font&) const = default;
};

}  // namespace platform
