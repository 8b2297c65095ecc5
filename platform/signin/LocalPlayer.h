#pragma once
// Game Center on the simulated device: the local player, its authentication and its
// identity-verification signature.
//
// Contract:
// - The device's Game Center account comes from the device setting "gameCenter" (scripting
//   surface):
//     {"playerID",                      the player signed in on the device ("" or missing: none)
//      "publicKeyUrl", "signature", "salt", "timestamp",   the signature values (data or text,
//                                       text taken as its UTF-8 bytes); defaults made here
//      "authenticationError": {"code", "message"},         authentication fails so
//      "signatureError": {"code", "message", "GKServerStatusCode"}}   the signature fails so
//   Without a player, authentication and the signature fail with kGameCenterErrorNotAuthenticated.
// - setAuthenticateHandler() starts an authentication; the handler is called once, later on the
//   main loop, with no error when it succeeded. A new handler replaces an earlier one whose
//   authentication has not answered yet.
// - fetchIdentityVerificationSignature() does not wait for an authentication: it answers, later
//   on the main loop and never inside the call, from the device's account as it is then. An
//   error carries "NSLocalizedDescription" and, when scripted, "GKServerStatusCode" in its user
//   info.
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace platform {

class ViewController;

inline constexpr int64_t kGameCenterErrorNotAuthenticated = 6;

struct GameCenterError {
  int64_t code = 0;
  Dictionary userInfo;
  // `Error Domain=GKErrorDomain Code=<code> "<NSLocalizedDescription>"`, the "%@" text.
  std::string description() const;
};

struct IdentityVerificationSignature {
  Url publicKeyUrl;
  Data signature;
  Data salt;
  uint64_t timestamp = 0;  // milliseconds since 1970
};

class LocalPlayer {
 public:
  // (a sign-in screen to show, or none; the error, when authentication failed)
  using AuthenticateHandler = std::function<void(std::shared_ptr<ViewController>,
                                                 const std::optional<GameCenterError>&)>;
  using SignatureCompletion = std::function<void(const std::optional<IdentityVerificationSignature>&,
                                                 const std::optional<GameCenterError>&)>;

  static LocalPlayer& local();

  LocalPlayer(const LocalPlayer&) = delete;
  LocalPlayer& operator=(const LocalPlayer&) = delete;

  // The device's player id; "" when no player is signed in.
  std::string playerID() const;
  bool isAuthenticated() const { return authenticated_; }

  void setAuthenticateHandler(AuthenticateHandler handler);
  void fetchIdentityVerificationSignature(SignatureCompletion completion);

  // Back to a fresh process: not authenticated, no handler.
  void resetForTesting();

 private:
  LocalPlayer() = default;
  void finishAuthentication(uint64_t generation);

  AuthenticateHandler authenticateHandler_;
  uint64_t authenticationGeneration_ = 0;
  bool authenticated_ = false;
};

}  // namespace platform
