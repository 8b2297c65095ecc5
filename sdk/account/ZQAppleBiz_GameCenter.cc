// The Game Center path of ZQAppleBiz.

#include <openssl/evp.h>

#include <optional>
#include <string>

#include "platform/LocalPlayer.h"
#include "platform/Utf8.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"

namespace {

// Standard Base64, padded, on one line.
std::string base64(const platform::Data& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return text;
}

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
  parameters.set("signature", base64(signature.signature));
  parameters.set("salt", base64(signature.salt));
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
