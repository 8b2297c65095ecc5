#include "platform/base/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

// The test vectors of RFC 4648, and bytes that need the last two letters of the alphabet.
const struct {
  std::string bytes;
  const char* text;
} kEncodings[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xFB\xFF", "+/8="},
    {"\0\0\0"s, "AAAA"},
};

TEST(Base64Test, EncodesPaddedStandardAlphabet) {
  for (const auto& c : kEncodings) {
    EXPECT_EQ(base64Encode(c.bytes), c.text) << c.text;
    EXPECT_EQ(base64Encode(Data(c.bytes.begin(), c.bytes.end())), c.text) << c.text;
  }
}

TEST(Base64Test, LongInputIsEncodedOnOneLine) {
  const std::string text = base64Encode(std::string(300, 'x'));
  EXPECT_EQ(text.size(), 400u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(base64Decode(text), std::string(300, 'x'));
}

TEST(Base64Test, StrictDecodingGivesBackWhatWasEncoded) {
  for (const auto& c : kEncodings) {
    if (c.bytes.empty()) continue;  // an empty text is refused below
    EXPECT_EQ(base64Decode(c.text), c.bytes) << c.text;
  }
}

TEST(Base64Test, StrictDecodingRefusesAnythingButOneWholeEncoding) {
  const char* const refused[] = {
      "",            // nothing to decode
      "Zg=",         // not whole groups of four
      "Zg",          // padding missing
      "Zm9 ",        // a blank
      "Zm9v\nYmFy",  // a line break
      "Zg==Zg==",    // padding before the end
      "Z===",        // more padding than a group can have
      "%%%%",        // outside the alphabet
      "Zm-_",        // the URL-safe alphabet
  };
  for (const char* text : refused) {
    EXPECT_EQ(base64Decode(text), std::nullopt) << text;
  }
}

TEST(Base64Test, DecodesSkippingUnknownCharacters) {
  const struct {
    const char* text;
    std::optional<std::string> decoded;
  } cases[] = {
      {"aGVsbG8=", "hello"},
      {"aGVs\nbG8=", "hello"},
      {" a G V s b G 8 ", "hello"},   // padding may be missing
      {"aGVsbA==", "hell"},
      {"aGVsbA==ignored", "hell"},    // nothing after the padding counts
      {"*a#GVsbA", "hell"},
      {"", ""},
      {"aGVsb", std::nullopt},        // one character over whole bytes
  };
  for (const auto& c : cases) {
    std::optional<Data> data = base64DecodeIgnoringUnknownCharacters(c.text);
    ASSERT_EQ(data.has_value(), c.decoded.has_value()) << c.text;
    if (data) {
      EXPECT_EQ(std::string(data->begin(), data->end()), *c.decoded) << c.text;
    }
  }
}

}  // namespace
}  // namespace platform
