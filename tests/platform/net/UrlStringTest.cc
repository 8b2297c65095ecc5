/*
 * Checks two URL text helpers by table: which texts parse as a URL, and which scheme a URL has.
 */
#include "platform/net/UrlString.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Blanks, quotes, braces, line ends, non-ASCII text and incomplete escapes such as %2 or %zz are
// refused, as is empty text.
TEST(UrlStringTest, ParsesOnlyTextAUrlCanHold) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"https://example.com/a?b=1&c=%20#top", true},
      {"app-settings:", true},
      {"fb123://authorize?x=[1]", true},
      {"", false},
      {"https://example.com/a b", false},
      {"https://例子.com", false},
      {"https://example.com/\"q\"", false},
      {"https://example.com/{x}", false},
      {"https://example.com/%2", false},
      {"https://example.com/%zz", false},
      {"line\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(urlWithString(c.text).has_value(), c.valid) << c.text;
  }
}

// Digits, dots, plus and minus may follow a first letter. A leading digit or an underscore gives
// an empty scheme, as does a missing colon.
TEST(UrlStringTest, SchemeIsTheLowerCasedTextBeforeTheColon) {
  const struct {
    const char* url;
    const char* scheme;
  } cases[] = {
      {"HTTPS://x", "https"}, {"line3rdp.com.a+b-c://x", "line3rdp.com.a+b-c"},
      {"app-settings:", "app-settings"}, {"no-colon", ""}, {":x", ""}, {"9x://y", ""},
      {"a_b://x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(urlScheme(Url{c.url}), c.scheme) << c.url;
}

}  // namespace
}  // namespace platform
