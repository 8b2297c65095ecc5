#include "platform/ui/Label.h"

namespace platform {

void Label::setText(std::string text) {
  attributedText_ = AttributedString(text);
  text_ = std::move(text);
}

void Label::setAttributedText(AttributedString text) {
  text_ = text.string();
  attributedText_ = std::move(text);
}

}  // namespace platform
