#pragma once
// A label: a view showing a text in a font. Setting attributed text sets the plain text to its
// string as well.
// Thread-safety: main thread only.

#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform {

class Label : public View {
 public:
  std::string className() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = font; }
  const AttributedString& attributedText() const { return attributedText_; }
  void setAttributedText(AttributedString text);

 private:
  std::string text_;
  Font font_;
  AttributedString attributedText_;
};

}  // namespace platform
