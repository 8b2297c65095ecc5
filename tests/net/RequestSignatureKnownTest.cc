// Signatures worked out outside the project (Python's hashlib: md5(prefix + md5(values in
// natural key order + secret)), the values written out by hand), so that a fault in the signer,
// which the SDK and the publisher simulator share, cannot pass unseen.

#include <gtest/gtest.h>

#include "platform/base/Value.h"
#include "sdk/net/RequestSignature.h"

namespace {

using platform::Array;
using platform::Dictionary;

TEST(RequestSignatureKnownTest, KnownParametersGiveKnownSignatures) {
  const struct {
    const char* name;
    Dictionary params;
    const char* secret;
    const char* prefix;
    const char* sign;
  } cases[] = {
      {"the common parameters, given out of order",
       {{"timestamp", "1700000000"}, {"ip", "1.2.3.4"}, {"app_id", "20001"}, {"report_ip", "1.2.3.4"}},
       "s3cret", "sv", "9e5ca9475632773fb3e67b0410548e58"},
      {"UTF-8 text", {{"msg", "登录成功"}, {"timestamp", "1"}, {"app_id", "20001"}}, "k", "zq",
       "02eb0f8581521aee46faa21f3c05d365"},
      {"natural key order, upper case first", {{"k10", "c"}, {"k2", "b"}, {"K3", "d"}, {"k1", "a"}}, "x", "ab",
       "56331737b6fababde35ea413719e0887"},
      {"values by kind",
       {{"n", 7}, {"list", Array{"x/y"}}, {"flag", true}, {"f", 2.5}, {"d", Dictionary{{"a", "b"}}}},
       "secret-2", "sv", "35acbe87c012bab31c9d4194ff3a519f"},
      {"empty addresses", {{"report_ip", ""}, {"ip", ""}, {"app_id", "1"}}, "s", "sv",
       "1372f3877e8bbe54f392b395f83521c7"},
      {"no parameters", {}, "abc", "sv", "da7bb90841893e2bdc7d82a5a39dfb79"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestSignature::compute(c.params, c.secret, c.prefix), c.sign) << c.name;
  }
}

}  // namespace
