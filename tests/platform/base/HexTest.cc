/*
 * Checks hex encoding of byte strings and raw buffers, and percent escapes appended to existing
 * text.
 */
#include "platform/base/Hex.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

TEST(HexTest, EncodesEveryByteAsTwoDigitsHighNibbleFirst) {
  EXPECT_EQ(hexEncode(""), "");
  // The s suffix keeps the leading zero byte: a plain literal would end there when measured as a C
  // string.
  EXPECT_EQ(hexEncode("\x00\x0f\xa5\xff"s), "000fa5ff");
  EXPECT_EQ(hexEncode("\x00\x0f\xa5\xff"s, HexDigits::kUpper), "000FA5FF");
  const unsigned char bytes[] = {0xde, 0xad, 0xbe, 0xef};
  EXPECT_EQ(hexEncode(bytes, sizeof bytes), "deadbeef");
}

TEST(HexTest, PercentEscapeAppendsUpperCaseDigits) {
  std::string out = "a";
  appendPercentEscape(out, ' ');
  appendPercentEscape(out, 0xe4);
  appendPercentEscape(out, 0x0a);
  EXPECT_EQ(out, "a%20%E4%0A");
}

}  // namespace
}  // namespace platform
