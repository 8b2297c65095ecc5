#pragma once
// Text with fonts over ranges (byte ranges of the UTF-8 text), and the text an HTML document
// shows.
//
// Contract of fromHtml(): tags are dropped, the contents of <head>, <style> and <script> too;
// <br> and the end of a block (p, div, li, tr, h1-h6) break the line; runs of white space are
// one blank, none at the start or end of a line; character references (&amp; &lt; &gt; &quot;
// &apos; &nbsp; &#N; &#xH;) are decoded, and an unknown one stays as written.
// Thread-safety: a plain value.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"

namespace platform {

class AttributedString {
 public:
  AttributedString() = default;
  explicit AttributedString(std::string text) : text_(std::move(text)) {}

  static AttributedString fromHtml(std::string_view html);

  const std::string& string() const { return text_; }
  size_t length() const { return text_.size(); }

  // Sets `font` over [location, location + length), clamped to the text; a later font wins
  // where ranges overlap.
  void addFont(Font font, size_t location, size_t length);
  // The font at byte `index`; none where no font was set.
  std::optional<Font> fontAt(size_t index) const;

 private:
  struct FontRun {
    size_t location;
    size_t length;
    Font font;
  };

  std::string text_;
  std::vector<FontRun> fonts_;
};

}  // namespace platform
