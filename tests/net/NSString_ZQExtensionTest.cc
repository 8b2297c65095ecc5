#include <gtest/gtest.h>

#include <string>

#include "platform/base/SystemLog.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/net/ZQSDK_Tool_Encrypt.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace ext = NSString_ZQExtension;

// Sets the process's current server bases for one test and puts the old ones back after.
class ServerBasesTest : public ::testing::Test {
 protected:
  ServerBasesTest() {
    servers_.setO_loginUrl("https://login.test");
    servers_.setO_payUrl("https://pay.test");
    servers_.setO_traceUrl("https://trace.test");
    servers_.setO_toolUrl("https://tool.test/");
  }
  ~ServerBasesTest() override {
    servers_.setO_loginUrl(login_);
    servers_.setO_payUrl(pay_);
    servers_.setO_traceUrl(trace_);
    servers_.setO_toolUrl(tool_);
  }

  ZQPhpHeartbeat& servers_ = ZQPhpHeartbeat::shareInstance();

 private:
  const std::string login_ = servers_.o_loginUrl();
  const std::string pay_ = servers_.o_payUrl();
  const std::string trace_ = servers_.o_traceUrl();
  const std::string tool_ = servers_.o_toolUrl();
};

TEST_F(ServerBasesTest, PathsJoinTheBaseOfTheirServerKindAsTheyStand) {
  const ZQRequestAPI& api = ZQRequestAPI::singleton();
  EXPECT_EQ(ext::loginURL(api.trueLogin()), "https://login.test/api/user/login");
  EXPECT_EQ(ext::payURL(api.payVerify()), "https://pay.test/api/recharge/notify/apple");
  EXPECT_EQ(ext::traceURL(api.sdkStepReport()),
            "https://trace.test/api/game_trace/sdk_step_report");
  EXPECT_EQ(ext::toolURL(api.getIPAndCountry()), "https://tool.test//api/Ip");  // no slash removed
  const struct {
    int64_t type;
    const char* base;
  } kinds[] = {{0, "https://login.test"}, {1, "https://pay.test"},   {2, "https://trace.test"},
               {3, "https://tool.test/"}, {9, "https://login.test"}, {-1, "https://login.test"}};
  for (const auto& k : kinds) EXPECT_EQ(ext::getUrlWithType("/p", k.type), k.base) << k.type;
}

TEST_F(ServerBasesTest, AnythingHoldingHttpIsUsedUnchanged) {
  EXPECT_EQ(ext::payURL("https://elsewhere.test/x"), "https://elsewhere.test/x");
  EXPECT_EQ(ext::toolURL("/a/http/b"), "/a/http/b");
  EXPECT_EQ(ext::getUrlWithType("/a/http/b", 3), "");
}

TEST_F(ServerBasesTest, AnAddressKeepsTheBaseItWasBuiltWith) {
  const std::string before = ext::loginURL("/api/user/login");
  servers_.setO_loginUrl("https://winner.test");
  EXPECT_EQ(before, "https://login.test/api/user/login");
  EXPECT_EQ(ext::loginURL("/api/user/login"), "https://winner.test/api/user/login");
  servers_.setO_loginUrl("");
  EXPECT_EQ(ext::loginURL("/api/user/login"), "/api/user/login");  // no server: refused on send
}

TEST(NSString_ZQExtensionTest, DicToJsonWritesCompactJsonOfDictionariesOnly) {
  EXPECT_EQ(ext::dicToJson(Dictionary{{"a", "x/y"}, {"n", 1}, {"l", Array{true}}}),
            Value(R"({"a":"x\/y","n":1,"l":[true]})"));
  EXPECT_EQ(ext::dicToJson(Dictionary{}), Value("{}"));
  EXPECT_EQ(ext::dicToJson(Dictionary{{"when", platform::Date{1}}}), Value());
  EXPECT_EQ(ext::dicToJson(Array{"a"}), Value());
  EXPECT_EQ(ext::dicToJson(Value("{}")), Value());
  EXPECT_EQ(ext::arrayToJson(Array{"a/b", 2}), Value(R"(["a\/b",2])"));
  EXPECT_EQ(ext::arrayToJson(Dictionary{}), Value());
}

TEST(NSString_ZQExtensionTest, JsonToDicReadsAnyJsonAndLogsWhatItCannotRead) {
  const Dictionary dictionary{{"k", "v"}};
  platform::ScopedSystemLogCapture capture;
  EXPECT_EQ(ext::jsonToDic(Value()), Value());
  EXPECT_EQ(ext::jsonToDic(dictionary), Value(dictionary));
  EXPECT_EQ(ext::jsonToDic(Value("[1,\"a\"]")), Value(Array{1, "a"}));
  EXPECT_EQ(ext::jsonToDic(Value(R"({"k":"v"})")), Value(dictionary));
  EXPECT_EQ(ext::jsonToDic(Value(platform::Data{'7'})), Value(7));
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(ext::jsonToDic(Value("")), Value());
  EXPECT_EQ(ext::jsonToDic(Value("{oops")), Value());
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("json解析失败：", 0), 0u) << line;
}

TEST(NSString_ZQExtensionTest, Md5HelpersMatchTheRfc1321Digests) {
  const struct {
    const char* text;
    const char* digest;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"签名", "be2525ebade48dee835e25c04f130725"},  // UTF-8 bytes
  };
  for (const auto& v : vectors) {
    std::string upper = v.digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ZQSDK_Tool_Encrypt::MD5Low32(v.text), v.digest) << v.text;
    EXPECT_EQ(ZQSDK_Tool_Encrypt::MD5Up32(v.text), upper) << v.text;
    EXPECT_EQ(ext::MD5Low32(v.text), v.digest) << v.text;
    EXPECT_EQ(ext::MD5Up32(v.text), upper) << v.text;
  }
  // The text ends at its first zero byte.
  EXPECT_EQ(ext::MD5Low32(std::string_view("abc\0zzz", 7)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(NSString_ZQExtensionTest, SixteenDigitFormsTakeTheMiddleOfTheOppositeCase) {
  EXPECT_EQ(ZQSDK_Tool_Encrypt::MD5ForUpper16Bate("abc"), "3cd24fb0d6963f7d");
  EXPECT_EQ(ZQSDK_Tool_Encrypt::MD5ForLower16Bate("abc"), "3CD24FB0D6963F7D");
  EXPECT_EQ(ext::MD5ForUpper16Bate("abc"), "3cd24fb0d6963f7d");
  EXPECT_EQ(ext::MD5ForLower16Bate("abc"), "3CD24FB0D6963F7D");
}

}  // namespace
