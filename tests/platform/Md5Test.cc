/*
 * Checks md5() against known digests and against OpenSSL's result for the same bytes, comparing
 * both sides as lowercase hex so that a mismatch prints readably.
 */
#include "platform/Md5.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string hex(const Md5Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t byte : digest) {
    // The high four bits come first, so the byte 0xd4 becomes "d4".
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0f];
  }
  return text;
}

TEST(Md5Test, MatchesTheRfc1321Digests) {
  const struct {
    std::string_view text;
    const char* digest;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string_view("a\0b", 3), "70350f6027bce3713f6b76473084309b"},  // zero bytes count
  };
  for (const auto& v : vectors) EXPECT_EQ(hex(md5(v.text)), v.digest) << v.text;
}

// Every length across the padding's one-block and two-block cases and several whole blocks,
// with every byte value, against OpenSSL.
TEST(Md5Test, AgreesWithOpenSslForEveryLengthAroundTheBlockBoundaries) {
  std::string bytes;
  for (size_t length = 0; length <= 300; ++length) {
    Md5Digest expected{};
    unsigned int size = 0;
    ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), expected.data(), &size, EVP_md5(), nullptr), 1);
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(hex(md5(bytes)), hex(expected)) << "length " << length;
    // Grows the input by one byte a round. As 37 is odd, the low eight bits run 11, 48, 85 and so
    // on and repeat only after 256 steps, so the longest input holds every byte value.
    bytes += static_cast<char>(length * 37 + 11);
  }
}

}  // namespace
}  // namespace platform
