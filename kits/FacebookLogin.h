#pragma once
// FacebookLogin: the login part of the Facebook kit (FacebookKit.h): a login manager that logs
// a player in from a view controller with a configuration and hands back the access and
// authentication tokens, a cancellation, or an error.
//
// Contract:
// - logIn() answers its completion exactly once, later on the main loop, never inside the call.
//   What the player does comes from the device setting "facebookLogin" (scripting surface):
//     {"userID", "accessToken", "authenticationToken"}   the player logs in (a missing
//                                                        authentication token gives none)
//     {"cancel": true}, or no setting                    the player cancels: a result with
//                                                        isCancelled and no tokens
//     {"error": {"code", "message"}}                     the login fails with that error
//   The authentication token carries the configuration's nonce.
// - Given a view controller, logIn() shows its sign-in screen over it on the main thread (an
//   application record kRecordPresent of a FacebookLoginViewController), gone again before
//   the completion runs.
// - logOut() forgets the current access token (kept for the process in currentAccessToken()).
// - Calls are recorded under kFacebookKitName, never with a token:
//     logOut {}   logIn {"permissions", "tracking", "nonce", "viewController", "outcome"}
//   where "outcome" is "success", "cancel" or "error".
// Thread-safety: every member may be called from any thread; completions run on the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Value.h"

namespace platform {
class ViewController;
}

namespace kits {

inline constexpr std::string_view kFacebookErrorDomain = "com.facebook.sdk.login";

struct FacebookAccessToken {
  std::string tokenString;
  std::string userID;
};

struct FacebookAuthenticationToken {
  std::string tokenString;
  std::string nonce;
};

struct FacebookLoginResult {
  std::optional<FacebookAccessToken> token;
  std::optional<FacebookAuthenticationToken> authenticationToken;
  bool isCancelled = false;
};

// The kit's numbers: enabled 0, limited 1.
enum class FacebookLoginTracking { kEnabled = 0, kLimited = 1 };

struct FacebookLoginConfiguration {
  std::vector<std::string> permissions;
  FacebookLoginTracking tracking = FacebookLoginTracking::kEnabled;
  std::string nonce;
};

class FacebookLoginManager {
 public:
  using Completion =
      std::function<void(const FacebookLoginResult& result, const std::optional<KitError>& error)>;

  FacebookLoginManager();

  void logOut();
  void logIn(const std::shared_ptr<platform::ViewController>& viewController,
             const FacebookLoginConfiguration& configuration, Completion completion);

  // The access token of the last successful login of the process, until a log-out.
  static std::optional<FacebookAccessToken> currentAccessToken();

 private:
  const KitRecorder recorder_;
};

}  // namespace kits
