#pragma once
// Checks a request's "app_id" and "sign" against the credentials of its server kind, computing
// the signature over every received parameter but "sign" as the sender computed it.
// Thread-safety: stateless.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "tools/publisher-sim/SimConfig.h"

class SignatureCheck {
 public:
  // nullopt when the request is signed rightly; otherwise why not.
  static std::optional<std::string> refusal(const platform::Dictionary& params,
                                            const SigningCredentials& credentials,
                                            std::string_view prefix);
};
