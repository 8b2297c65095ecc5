#pragma once
// LineLogin: stand-in for the LINE login kit: it logs the player in with the LINE app or web
// page and tells its delegate the login's credential and profile, or the error.
//
// Contract:
// - startLogin() ends later on the main loop (never inside the call) with one call of the
//   delegate's lineLogin_didLogin, as the device setting "lineLogin" says (scripting surface):
//     {"accessToken", "userID", "displayName"}   the player logs in
//     {"error": {"code", "message"}}              the login fails so
//     no setting                                  the player cancels (kErrorCancelled)
//   The delegate of that moment is told; none, or one that is gone, is not.
// - handleOpenURL() answers whether the URL is the kit's own ("line3rdp.<bundle id>://...").
// - Calls are recorded under "line" (KitRecorder), never with a token:
//     startLogin {"permissions", "outcome"}   handleOpenURL {"url", "handled"}
// Thread-safety: every member may be called from any thread; the delegate is told on the main
// thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

class LineLogin;

struct LineCredential {
  std::string accessToken;
};

struct LineProfile {
  std::string userID;
  std::string displayName;
};

class LineLoginDelegate {
 public:
  virtual ~LineLoginDelegate() = default;
  // Either the credential and profile, or the error.
  virtual void lineLogin_didLogin(LineLogin& login, const std::optional<LineCredential>& credential,
                                  const std::optional<LineProfile>& profile,
                                  const std::optional<KitError>& error) = 0;
};

class LineLogin {
 public:
  static constexpr std::string_view kErrorDomain = "LineSDKErrorDomain";
  static constexpr int64_t kErrorCancelled = 3003;

  static LineLogin& shared();

  void setDelegate(const std::shared_ptr<LineLoginDelegate>& delegate);
  void startLogin(const std::vector<std::string>& permissions);
  bool handleOpenURL(const platform::Url& url);

  // Back to a fresh process: no delegate. Records stay.
  void resetForTesting();

 private:
  LineLogin();

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  std::weak_ptr<LineLoginDelegate> delegate_ GUARDED_BY(mutex_);
};

}  // namespace kits
