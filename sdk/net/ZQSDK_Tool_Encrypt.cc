#include "sdk/net/ZQSDK_Tool_Encrypt.h"

#include <algorithm>
#include <cctype>

#include "sdk/net/RequestSignature.h"

std::string ZQSDK_Tool_Encrypt::MD5Low32(std::string_view text) {
  return RequestSignature::md5Hex(text);
}

std::string ZQSDK_Tool_Encrypt::MD5Up32(std::string_view text) {
  std::string hex = MD5Low32(text);
  std::transform(hex.begin(), hex.end(), hex.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return hex;
}

std::string ZQSDK_Tool_Encrypt::MD5ForUpper16Bate(std::string_view text) {
  return MD5Low32(text).substr(8, 16);
}

std::string ZQSDK_Tool_Encrypt::MD5ForLower16Bate(std::string_view text) {
  return MD5Up32(text).substr(8, 16);
}
