#pragma once
// Sign in with Apple on the simulated device: an Apple ID authorization request, the controller
// that performs it, and the credential or error it completes with.
//
// Contract:
// - performRequests() asks the presentation provider for its anchor window, records the sheet
//   (Application record kRecordPresent {"sheet": "AppleIDAuthorization", "scopes", "anchor"})
//   and later, on the main loop and never inside the call, calls the delegate exactly once:
//   with an authorization or with an error. A delegate that is gone by then is not called.
//   The controller keeps itself alive until it has answered.
// - What the sheet answers comes from the device setting "appleSignIn" (scripting surface):
//     {"user", "identityToken", "authorizationCode", "email", "fullName", "state",
//      "realUserStatus"}        an Apple ID credential; the tokens become their UTF-8 bytes and
//                               a missing "user" gives ""
//     {"credential": "password", "user"}   a credential of another kind (a saved password)
//     {"error": {"code", "message"}}       the error (kAuthorizationError... codes)
//   Without the setting the sheet fails with kAuthorizationErrorUnknown: no Apple ID is signed
//   in on the device.
// - The delegate and the presentation provider are held weakly.
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

class AuthorizationController;
class Window;

inline constexpr int64_t kAuthorizationErrorUnknown = 1000;
inline constexpr int64_t kAuthorizationErrorCanceled = 1001;
inline constexpr int64_t kAuthorizationErrorInvalidResponse = 1002;
inline constexpr int64_t kAuthorizationErrorNotHandled = 1003;
inline constexpr int64_t kAuthorizationErrorFailed = 1004;

enum class AuthorizationScope { kFullName, kEmail };

struct AppleIDAuthorizationRequest {
  std::vector<AuthorizationScope> requestedScopes;
};

// Makes Apple ID authorization requests.
class AppleIDProvider {
 public:
  AppleIDAuthorizationRequest createRequest() const { return {}; }
};

struct AppleIDCredential {
  Value state;              // text or absent
  std::string user;         // the stable user identifier
  Value fullName;           // text or absent
  Value email;              // text or absent
  Value authorizationCode;  // data or absent
  Value identityToken;      // data or absent
  int64_t realUserStatus = 0;  // 0 unsupported, 1 unknown, 2 likely real
};

struct Authorization {
  // Set for an Apple ID credential; none for a credential of any other kind.
  std::shared_ptr<const AppleIDCredential> appleIDCredential;
};

struct AuthorizationError {
  int64_t code = kAuthorizationErrorUnknown;
  std::string message;
  // `Error Domain=AuthorizationError Code=<code> "<message>"`, the "%@" text.
  std::string description() const;
};

class AuthorizationControllerDelegate {
 public:
  virtual ~AuthorizationControllerDelegate() = default;
  virtual void authorizationController_didCompleteWithAuthorization(
      AuthorizationController& controller, const Authorization& authorization) = 0;
  virtual void authorizationController_didCompleteWithError(AuthorizationController& controller,
                                                            const AuthorizationError& error) = 0;
};

class AuthorizationControllerPresentationContextProviding {
 public:
  virtual ~AuthorizationControllerPresentationContextProviding() = default;
  virtual std::shared_ptr<Window> presentationAnchorForAuthorizationController(
      AuthorizationController& controller) = 0;
};

class AuthorizationController : public std::enable_shared_from_this<AuthorizationController> {
 public:
  static std::shared_ptr<AuthorizationController> create(
      std::vector<AppleIDAuthorizationRequest> requests);

  const std::vector<AppleIDAuthorizationRequest>& requests() const { return requests_; }
  void setDelegate(std::weak_ptr<AuthorizationControllerDelegate> delegate);
  void setPresentationContextProvider(
      std::weak_ptr<AuthorizationControllerPresentationContextProviding> provider);
  void performRequests();

 private:
  explicit AuthorizationController(std::vector<AppleIDAuthorizationRequest> requests);
  void answer();

  const std::vector<AppleIDAuthorizationRequest> requests_;
  std::weak_ptr<AuthorizationControllerDelegate> delegate_;
  std::weak_ptr<AuthorizationControllerPresentationContextProviding> provider_;
};

}  // namespace platform
