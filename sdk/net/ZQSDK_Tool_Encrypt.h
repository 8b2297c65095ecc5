#pragma once
// MD5 digests of texts as hexadecimal text.
//
// Contract: a text is digested as its UTF-8 bytes up to the first zero byte (RFC 1321 MD5).
// MD5Low32/MD5Up32 give the 32 hex digits in lower/upper case. MD5ForUpper16Bate gives digits
// 9 to 24 of the LOWER-case form and MD5ForLower16Bate those of the UPPER-case form: the case is
// the opposite of what the names say, and the servers' side relies on the names as they are.
// Thread-safety: stateless.

#include <string>
#include <string_view>

class ZQSDK_Tool_Encrypt {
 public:
  ZQSDK_Tool_Encrypt() = delete;

  static std::string MD5Low32(std::string_view text);
  static std::string MD5Up32(std::string_view text);
  static std::string MD5ForUpper16Bate(std::string_view text);
  static std::string MD5ForLower16Bate(std::string_view text);
};
