#pragma once
// VKSdk: stand-in for the VK login kit: started with the app's VK application id, it wakes up
// the login it keeps, authorizes the player (in the VK app when installed, else on a web page)
// and tells its delegates how the authorization ended.
//
// Contract:
// - wakeUpSession() answers its completion once, later on the main loop: kAuthorized while the
//   kit holds an access token; kError with the error of the device setting "vkWakeUpError";
//   otherwise kInitialized without error. Before initialize() it answers kUnknown with an
//   error.
// - authorize() ends later on the main loop with one call to every live delegate, as the device
//   setting "vkAuthorization" says (scripting surface):
//     {"access_token", "user_id"}        finished with that token, which the kit then holds
//     {"error": {"code", "message"}}     finished without token, with that error
//     {"userAuthorizationFailed": true}  the user's authorization failed
//     no setting                         finished without token: the player cancelled
// - The kit holds, until forceLogout(), the token of its last authorization of the process,
//   else the login kept from an earlier run: the device setting "vkStoredLogin"
//   {"access_token", "user_id"}.
// - vkAppMayBeInstalled(): the application can open "vkauthorize://authorize" (the device's
//   "installedApps" holds "vkauthorize").
// - Calls are recorded under "vk" (KitRecorder), never with a token:
//     initialize {"appId"}  wakeUpSession {"permissions", "state"}  authorize {"permissions",
//     "outcome"}  forceLogout {}  processOpenURL {"url", "sourceApplication", "handled"}
// Thread-safety: every member may be called from any thread; answers run on the main thread.

#include <cstdint>
#include <functional>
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

inline constexpr std::string_view kVKErrorDomain = "VKSdkErrorDomain";

inline constexpr char kVKPermissionFriends[] = "friends";
inline constexpr char kVKPermissionWall[] = "wall";
inline constexpr char kVKPermissionPhotos[] = "photos";
inline constexpr char kVKPermissionNoHttps[] = "nohttps";
inline constexpr char kVKPermissionEmail[] = "email";
inline constexpr char kVKPermissionDocs[] = "docs";

// The kit's numbers.
enum class VKAuthorizationState : int64_t {
  kUnknown = 0,
  kInitialized = 1,
  kPending = 2,
  kExternal = 3,
  kSafariInApp = 4,
  kWebview = 5,
  kAuthorized = 6,
  kError = 7,
};

struct VKAccessToken {
  std::string accessToken;
  std::string userId;
};

struct VKAuthorizationResult {
  std::optional<VKAccessToken> token;
  std::optional<KitError> error;
  VKAuthorizationState state = VKAuthorizationState::kUnknown;
};

class VKSdkDelegate {
 public:
  virtual ~VKSdkDelegate() = default;
  virtual void vkSdkAccessAuthorizationFinishedWithResult(const VKAuthorizationResult& result) = 0;
  virtual void vkSdkUserAuthorizationFailed() = 0;
};

class VKSdk {
 public:
  using WakeUpCompletion =
      std::function<void(VKAuthorizationState state, const std::optional<KitError>& error)>;

  static VKSdk& shared();
  static std::string apiVersion();

  void initialize(const std::string& appId);
  bool isInitialized() const;
  // A delegate registered twice is told once.
  void registerDelegate(const std::shared_ptr<VKSdkDelegate>& delegate);
  void wakeUpSession(const std::vector<std::string>& permissions, WakeUpCompletion completion);
  void authorize(const std::vector<std::string>& permissions);
  std::optional<VKAccessToken> accessToken() const;
  bool vkAppMayBeInstalled() const;
  void forceLogout();
  // Whether the URL is the kit's own answer ("vk<app id>://...").
  bool processOpenURL(const platform::Url& url, const std::string& sourceApplication);

  // Back to a fresh process: not initialized, no delegates, no token of its own. Records stay.
  void resetForTesting();

 private:
  VKSdk();
  std::optional<VKAccessToken> accessTokenLocked() const;
  // Tells every live delegate, on the calling (main) thread.
  void tellDelegates(const std::function<void(VKSdkDelegate&)>& call) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  std::string appId_ GUARDED_BY(mutex_);  // like all below
  std::vector<std::weak_ptr<VKSdkDelegate>> delegates_;
  std::optional<VKAccessToken> token_;
  bool loggedOut_ = false;
};

}  // namespace kits
