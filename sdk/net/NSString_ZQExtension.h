#pragma once
// Helpers on texts: request addresses from paths, JSON text of dictionaries and back, and MD5.
//
// Contract:
// - getUrlWithType(path, kind) is the current base of that server kind as the server selection
//   holds it now (0 login, 1 pay, 2 trace, 3 tools, any other number login), or "" when `path`
//   already contains "http". loginURL/payURL/traceURL/toolURL join that base and the path with
//   nothing added or removed (a base ending in "/" gives "//"); an address built earlier keeps
//   the base it was built with. With no base the result is the bare path, which the HTTP client
//   refuses as a transport failure.
// - dicToJson/arrayToJson: the compact JSON text (UTF-8, no white space, "/" as "\/") of a
//   dictionary/array that JSON can hold, as a text value; absent for anything else.
// - jsonToDic: absent for none; a dictionary as it is; otherwise the text read as JSON, whatever
//   its top-level kind. A text that is no JSON (the empty text included) logs
//   "json解析失败：%@" with the parser's error to the system log and gives absent.
// - The MD5 helpers behave as ZQSDK_Tool_Encrypt's.
// Thread-safety: all callable from any thread (the bases are read atomically).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace NSString_ZQExtension {

std::string getUrlWithType(const std::string& path, int64_t type);
std::string loginURL(const std::string& path);
std::string payURL(const std::string& path);
std::string traceURL(const std::string& path);
std::string toolURL(const std::string& path);

platform::Value dicToJson(const platform::Value& object);
platform::Value arrayToJson(const platform::Value& object);
platform::Value jsonToDic(const platform::Value& object);

std::string MD5Low32(std::string_view text);
std::string MD5Up32(std::string_view text);
std::string MD5ForUpper16Bate(std::string_view text);
std::string MD5ForLower16Bate(std::string_view text);

}  // namespace NSString_ZQExtension
