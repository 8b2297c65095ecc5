#include "sdk/net/RequestSignature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "platform/base/Crypto.h"
#include "platform/base/Hex.h"
#include "platform/codec/Json.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -1, 0 or 1 by the natural order, without the byte-order tie-break.
int naturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t runA = i;
      while (runA < a.size() && isDigit(a[runA])) ++runA;
      size_t runB = j;
      while (runB < b.size() && isDigit(b[runB])) ++runB;
      std::string_view numberA = a.substr(i, runA - i);
      std::string_view numberB = b.substr(j, runB - j);
      numberA.remove_prefix(std::min(numberA.find_first_not_of('0'), numberA.size()));
      numberB.remove_prefix(std::min(numberB.find_first_not_of('0'), numberB.size()));
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
      if (int c = numberA.compare(numberB); c != 0) return c < 0 ? -1 : 1;
      i = runA;
      j = runB;
      continue;
    }
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  const bool restA = i < a.size();
  const bool restB = j < b.size();
  if (restA == restB) return 0;
  return restA ? 1 : -1;
}

std::string valueText(const platform::Value& value) {
  using Kind = platform::Value::Kind;
  switch (value.kind()) {
    case Kind::kText:
      return *value.text();
    case Kind::kBoolean:
      return *value.boolean() ? "1" : "0";
    case Kind::kArray:
      return platform::json::writeCompact(value).value_or("");
    case Kind::kUrl:
      return value.url()->text;
    case Kind::kDictionary:
      return "";
    default:
      // Numbers give their decimal text; the rest their description, as "%@" would.
      return value.describe();
  }
}

}  // namespace

bool RequestSignature::naturalLess(std::string_view a, std::string_view b) {
  const int order = naturalCompare(a, b);
  if (order != 0) return order < 0;
  return a < b;
}

std::string RequestSignature::signedText(const platform::Dictionary& params) {
  std::vector<const platform::Dictionary::Entry*> entries;
  entries.reserve(params.size());
  for (const auto& entry : params) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* x, const auto* y) { return naturalLess(x->first, y->first); });
  std::string text;
  for (const auto* entry : entries) text += valueText(entry->second);
  return text;
}

std::string RequestSignature::compute(const platform::Dictionary& params, std::string_view secret,
                                      std::string_view prefix) {
  std::string first = signedText(params);
  first.append(secret);
  std::string second(prefix);
  second += md5Hex(first);
  return md5Hex(second);
}

std::string RequestSignature::md5Hex(std::string_view text) {
  platform::ensureCryptoLibraryInitialised();
  const std::string_view bytes = text.substr(0, text.find('\0'));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_md5(), nullptr);
  return platform::hexEncode(digest, digestLength);
}
