#include "platform/signin/LocalPlayer.h"

#include <utility>

#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"

namespace platform {
namespace {

constexpr char kDefaultPublicKeyUrl[] = "https://gamecenter.sarvendel.example/public-key.cer";

Value account() { return Device::current().setting("gameCenter"); }

std::string scriptedPlayerID(const Value& script) { return script["playerID"].textOr(); }

Data bytesOf(const Value& value, const std::string& fallback) {
  if (value.isData()) return *value.data();
  const std::string text = value.isText() ? *value.text() : fallback;
  return Data(text.begin(), text.end());
}

GameCenterError notAuthenticated() {
  return {kGameCenterErrorNotAuthenticated,
          {{"NSLocalizedDescription",
            "The requested operation could not be completed because local player has not been "
            "authenticated."}}};
}

GameCenterError scriptedError(const Value& script) {
  GameCenterError error{script["code"].integerValue(),
                        {{"NSLocalizedDescription", script["message"].textOr()}}};
  if (!script["GKServerStatusCode"].isAbsent()) {
    error.userInfo.set("GKServerStatusCode", script["GKServerStatusCode"]);
  }
  return error;
}

}  // namespace

std::string GameCenterError::description() const {
  return "Error Domain=GKErrorDomain Code=" + std::to_string(code) + " \"" +
         userInfo["NSLocalizedDescription"].textOr() + "\"";
}

LocalPlayer& LocalPlayer::local() {
  static NoDestructor<LocalPlayer> player([] { return LocalPlayer(); });
  return *player;
}

std::string LocalPlayer::playerID() const { return scriptedPlayerID(account()); }

void LocalPlayer::setAuthenticateHandler(AuthenticateHandler handler) {
  authenticateHandler_ = std::move(handler);
  const uint64_t generation = ++authenticationGeneration_;
  MainLoop::main().post([this, generation] { finishAuthentication(generation); });
}

void LocalPlayer::finishAuthentication(uint64_t generation) {
  if (generation != authenticationGeneration_) return;
  const Value script = account();
  std::optional<GameCenterError> error;
  if (scriptedPlayerID(script).empty()) {
    error = notAuthenticated();
  } else if (script["authenticationError"].isDictionary()) {
    error = scriptedError(script["authenticationError"]);
  }
  authenticated_ = !error;
  AuthenticateHandler handler = std::move(authenticateHandler_);
  authenticateHandler_ = nullptr;
  if (handler) handler(nullptr, error);
}

void LocalPlayer::fetchIdentityVerificationSignature(SignatureCompletion completion) {
  MainLoop::main().post([completion = std::move(completion)] {
    if (!completion) return;
    const Value script = account();
    const std::string playerID = scriptedPlayerID(script);
    if (playerID.empty()) {
      completion(std::nullopt, notAuthenticated());
      return;
    }
    if (script["signatureError"].isDictionary()) {
      completion(std::nullopt, scriptedError(script["signatureError"]));
      return;
    }
    IdentityVerificationSignature signature;
    signature.publicKeyUrl = Url{script["publicKeyUrl"].textOr(kDefaultPublicKeyUrl)};
    signature.signature = bytesOf(script["signature"], "signature:" + playerID);
    signature.salt = bytesOf(script["salt"], "salt:" + playerID);
    signature.timestamp = script["timestamp"].isAbsent()
                              ? static_cast<uint64_t>(Clock::current().now() * 1000)
                              : static_cast<uint64_t>(script["timestamp"].integerValue());
    completion(signature, std::nullopt);
  });
}

void LocalPlayer::resetForTesting() {
  authenticateHandler_ = nullptr;
  ++authenticationGeneration_;
  authenticated_ = false;
}

}  // namespace platform
