/*
 * Checks how HTML is reduced to plain text and how fonts laid over ranges of a string are looked
 * up by position.
 */
#include "platform/ui/AttributedString.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AttributedStringTest, FromHtmlShowsTheDocumentsText) {
  // Runs of white space shrink to one space and vanish at the edges, while a non-breaking space
  // survives. Paragraphs are parted by one newline with none at the end. Entities that are unknown
  // or lack their semicolon stay as written, and so does a "<" that opens no tag.
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<b>限时</b> 礼包", "限时 礼包"},
      {"<html><head><title>T</title><style>p{color:red}</style></head><body><p>Hi</p></body></html>", "Hi"},
      {"a<br>b<br/>c", "a\nb\nc"},
      {"<p>one</p><p>two</p>", "one\ntwo"},
      {"  lots   of \n\t space  ", "lots of space"},
      {"<p>  start</p>", "start"},
      {"1 &lt; 2 &amp;&amp; 3 &gt; 2 &quot;q&quot; &apos;", "1 < 2 && 3 > 2 \"q\" '"},
      {"&#20013;&#x6587;", "中文"},
      {"a&nbsp;b", "a\u00A0b"},
      {"&unknown; &amp", "&unknown; &amp"},
      {"<script>var a = '<b>';</script>shown", "shown"},
      {"<FONT color=red>Up</FONT>", "Up"},
      {"a < b", "a < b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttributedString::fromHtml(c.html).string(), c.text) << c.html;
  }
}

TEST(AttributedStringTest, FontsCoverTheirRangesAndTheLaterWins) {
  AttributedString text("abcdef");
  EXPECT_FALSE(text.fontAt(0).has_value());
  text.addFont(Font::systemFont(22), 0, text.length());
  // Covers positions 2 and 3, so position 4 falls back to the size 22 font beneath.
  text.addFont(Font::systemFont(10), 2, 2);
  text.addFont(Font::systemFont(30), 5, 100);  // clamped to the text
  EXPECT_EQ(text.fontAt(0), Font::systemFont(22));
  EXPECT_EQ(text.fontAt(3), Font::systemFont(10));
  EXPECT_EQ(text.fontAt(4), Font::systemFont(22));
  EXPECT_EQ(text.fontAt(5), Font::systemFont(30));
  // Position 6 equals the length, one past the last character, so no font applies despite the
  // range of 100.
  EXPECT_FALSE(text.fontAt(6).has_value());
}

}  // namespace
}  // namespace platform
