#include "tools/publisher-sim/SignatureCheck.h"

#include <openssl/crypto.h>

#include "sdk/net/RequestSignature.h"

std::optional<std::string> SignatureCheck::refusal(const platform::Dictionary& params,
                                                   const SigningCredentials& credentials,
                                                   std::string_view prefix) {
  const std::string* sign = params.get("sign").text();
  if (sign == nullptr || sign->empty()) return std::string("missing signature");
  if (params.get("app_id").textOr("") != credentials.appId) return std::string("unknown app_id");
  platform::Dictionary signedParams = params;
  signedParams.erase("sign");
  const std::string expected = RequestSignature::compute(signedParams, credentials.secret, prefix);
  if (sign->size() != expected.size() ||
      CRYPTO_memcmp(sign->data(), expected.data(), expected.size()) != 0) {
    return std::string("signature mismatch");
  }
  return std::nullopt;
}
