#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sdk/net/RequestSignature.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

TEST(RequestSignatureTest, NaturalOrderComparesDigitRunsByValue) {
  std::vector<std::string> keys = {"b10", "b9", "B1", "a_b", "timestamp", "app_id", "ip"};
  std::sort(keys.begin(), keys.end(), RequestSignature::naturalLess);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"B1", "a_b", "app_id", "b9", "b10", "ip", "timestamp"}));
}

TEST(RequestSignatureTest, NaturalOrderIsTotal) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"k2", "k10", true},     {"k10", "k2", false}, {"k01", "k1", true},
      {"k1", "k01", false},    {"k", "k1", true},    {"k1", "k", false},
      {"Z", "_", true},        {"_", "a", true},     {"x100y2", "x100y10", true},
      {"same", "same", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestSignature::naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
  }
}

TEST(RequestSignatureTest, SignedTextIsTheValuesInKeyOrder) {
  const Dictionary params{{"timestamp", "1700000000"},
                          {"report_ip", "1.2.3.4"},
                          {"ip", "1.2.3.4"},
                          {"app_id", "20001"}};
  EXPECT_EQ(RequestSignature::signedText(params), "200011.2.3.41.2.3.41700000000");
}

TEST(RequestSignatureTest, ValuesBecomeTextByKind) {
  const struct {
    Value value;
    const char* text;
  } cases[] = {
      {Value(7), "7"},
      {Value(true), "1"},
      {Value(false), "0"},
      {Value(4.5), "4.5"},
      {Value(Dictionary{{"nested", "x"}}), ""},
      {Value(Array{Value("x/y")}), "[\"x\\/y\"]"},
      {Value(platform::Url{"https://example.com/a"}), "https://example.com/a"},
      {Value("as is"), "as is"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestSignature::signedText(Dictionary{{"k", c.value}}), c.text)
        << c.value.describe();
  }
}

TEST(RequestSignatureTest, ComputeIsTheDoubleMd5WithPrefix) {
  const Dictionary params{{"b", "2"}, {"a", "1"}};
  const std::string first = RequestSignature::md5Hex("12secret");
  EXPECT_EQ(RequestSignature::compute(params, "secret", "sv"),
            RequestSignature::md5Hex("sv" + first));
  EXPECT_NE(RequestSignature::compute(params, "secret", "sv"),
            RequestSignature::compute(params, "secret", "zq"));
  EXPECT_NE(RequestSignature::compute(params, "secret", "sv"),
            RequestSignature::compute(params, "other", "sv"));
}

TEST(RequestSignatureTest, Md5HexMatchesTheRfcDigests) {
  EXPECT_EQ(RequestSignature::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(RequestSignature::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The digest stops at the first zero byte, as the platform's C-string digest does.
  EXPECT_EQ(RequestSignature::md5Hex(std::string_view("abc\0def", 7)),
            "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
