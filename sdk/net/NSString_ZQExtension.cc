/*
 * Builds request addresses, converts between values and JSON text, and computes digests, in each
 * case by handing the real work to another component. Server bases come from ZQPhpHeartbeat, JSON
 * from the platform codec and MD5 from ZQSDK_Tool_Encrypt. Nothing is kept between calls.
 */
#include "sdk/net/NSString_ZQExtension.h"

#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/net/ZQSDK_Tool_Encrypt.h"

namespace NSString_ZQExtension {
namespace {

// Turns the writer's nullopt into an absent value, so that callers handle a single kind of
// "nothing".
platform::Value compactJson(const platform::Value& object) {
  std::optional<std::string> text = platform::json::writeCompact(object);
  return text ? platform::Value(std::move(*text)) : platform::Value();
}

}  // namespace

std::string getUrlWithType(const std::string& path, int64_t type) {
  // The test looks anywhere in the path, not just at its start. The empty base lets the four
  // helpers below return a complete address unchanged.
  if (path.find("http") != std::string::npos) return "";
  const ZQPhpHeartbeat& servers = ZQPhpHeartbeat::shareInstance();
  switch (type) {
    case 1:
      return servers.o_payUrl();
    case 2:
      return servers.o_traceUrl();
    case 3:
      return servers.o_toolUrl();
    default:
      return servers.o_loginUrl();
  }
}

std::string loginURL(const std::string& path) { return getUrlWithType(path, 0) + path; }
std::string payURL(const std::string& path) { return getUrlWithType(path, 1) + path; }
std::string traceURL(const std::string& path) { return getUrlWithType(path, 2) + path; }
std::string toolURL(const std::string& path) { return getUrlWithType(path, 3) + path; }

platform::Value dicToJson(const platform::Value& object) {
  // The kind is checked before writing, so an array is refused here although arrayToJson() would
  // accept it.
  return object.isDictionary() ? compactJson(object) : platform::Value();
}

platform::Value arrayToJson(const platform::Value& object) {
  return object.isArray() ? compactJson(object) : platform::Value();
}

platform::Value jsonToDic(const platform::Value& object) {
  if (object.isNone()) return {};
  if (object.isDictionary()) return object;
  std::string text;
  // Raw bytes are taken over as they are; other values go through their describe() text, so a text
  // and its bytes lead to the same parser.
  if (const platform::Data* bytes = object.data()) {
    text.assign(bytes->begin(), bytes->end());
  } else {
    text = object.describe();
  }
  std::string error;
  platform::Value parsed = platform::json::parse(text, &error);
  if (parsed.isAbsent()) platform::systemLog(platform::format("json解析失败：%@", error));
  // May be an array or a plain value, so a caller that needs a dictionary has to check.
  return parsed;
}

std::string MD5Low32(std::string_view text) { return ZQSDK_Tool_Encrypt::MD5Low32(text); }
std::string MD5Up32(std::string_view text) { return ZQSDK_Tool_Encrypt::MD5Up32(text); }
std::string MD5ForUpper16Bate(std::string_view text) {
  return ZQSDK_Tool_Encrypt::MD5ForUpper16Bate(text);
}
std::string MD5ForLower16Bate(std::string_view text) {
  return ZQSDK_Tool_Encrypt::MD5ForLower16Bate(text);
}

}  // namespace NSString_ZQExtension
