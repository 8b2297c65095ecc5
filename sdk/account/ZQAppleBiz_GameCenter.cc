// The Game Center path of ZQAppleBiz.

#include <optional>
#include <string>

#include "platform/base/Base64.h"
#include "platform/base/Utf8.h"
#include "platform/signin/LocalPlayer.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"

namespace {

// `text` less its first `count` characters; nullopt when it has no more than `count`.
std::optional<std::string> withoutLeadingCharacters(const std::string& text, size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t offset = 0;
  for (size_t skipped = 0; skipped < count; ++skipped) {
    if (offset >= text.size()) return std::nullopt;
    const size_t length = platform::utf8SequenceLength(bytes + offset, text.size() - offset);
    offset += length == 0 ? 1 : length;  // a stray byte counts as one character
  }
  if (offset >= text.size()) return std::nullopt;
  return text.substr(offset);
}

platform::Dictionary failureResult(const platform::GameCenterError& error) {
  platform::Dictionary result;
  result.set("GKServerStatusCode", error.userInfo["GKServerStatusCode"]);
  result.set("msg", error.userInfo["NSLocalizedDescription"]);
  result.set("code", error.code);
  return {{"result", std::move(result)}};
}

platform::Dictionary loginParameters(const std::string& playerID,
                                     const platform::IdentityVerificationSignature& signature) {
  platform::Dictionary parameters;
  if (std::optional<std::string> shortID = withoutLeadingCharacters(playerID, 2)) {
    parameters.set("shortUserID", *shortID);
  }
  parameters.set("playerID", playerID);
  parameters.set("publicKeyUrl", signature.publicKeyUrl.text);
  parameters.set("signature", platform::base64Encode(signature.signature));
  parameters.set("salt", platform::base64Encode(signature.salt));
  parameters.set("gc_timestamp", std::to_string(signature.timestamp));
  return parameters;
}

}  // namespace

void ZQAppleBiz::getGameCenterUserID(const ZQSDK_CompletionHandler& handler) {
  platform::LocalPlayer& player = platform::LocalPlayer::local();
  player.setAuthenticateHandler([](std::shared_ptr<platform::ViewController>,
                                   const std::optional<platform::GameCenterError>&) {});
  getGameCenterAuthDataAndLogin(player, handler);
}

void ZQAppleBiz::getGameCenterAuthDataAndLogin(platform::LocalPlayer& player,
                                               const ZQSDK_CompletionHandler& handler) {
  player.fetchIdentityVerificationSignature(
      [&player, handler](const std::optional<platform::IdentityVerificationSignature>& signature,
                         const std::optional<platform::GameCenterError>& error) {
        if (!handler) return;
        if (error || !signature) {
          // A signature error is a failure whatever its code.
          handler(false, error ? failureResult(*error) : platform::Dictionary{});
          return;
        }
        RequestData::postURL(
            NSString_ZQExtension::loginURL(ZQRequestAPI::singleton().gameCenterLogin()),
            loginParameters(player.playerID(), *signature),
            [handler](int32_t, bool ok, const platform::Value& response) {
              const platform::Dictionary* answer = response.dictionary();
              handler(ok, answer ? *answer : platform::Dictionary{});
            });
      });
}
