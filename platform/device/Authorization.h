#pragma once
// The device's photo-library and app-tracking authorization: their status and the prompt that
// asks the user.
//
// Contract:
// - The status comes from the current device's settings "photoAuthorization" and
//   "trackingAuthorization": "notDetermined" (default) | "restricted" | "denied" | "authorized"
//   (| "limited" for the photo library). While a setting says "notDetermined", the user's kept
//   answer to an earlier prompt is the status; any other setting wins over a kept answer.
// - A request while the status is undetermined prompts the user, who answers as the setting
//   "photoAuthorizationAnswer" / "trackingAuthorizationAnswer" says: "grant" (default) gives
//   authorized, "deny" denied. The answer is kept in <device>/Library/Authorization.plist, so
//   it outlives the process. A request with a determined status answers that status.
// - The completion (may be empty) runs on the global queue, never inside the call.
// Thread-safety: every member may be called from any thread; the kept answers are read and
// written under one process-wide lock.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The platform's numbers (authorized is 3 for both).
enum class PhotoAuthorizationStatus : int {
  kNotDetermined = 0,
  kRestricted = 1,
  kDenied = 2,
  kAuthorized = 3,
  kLimited = 4,
};

enum class TrackingAuthorizationStatus : int {
  kNotDetermined = 0,
  kRestricted = 1,
  kDenied = 2,
  kAuthorized = 3,
};

inline constexpr char kAuthorizationPhotoLibrary[] = "photoLibrary";
inline constexpr char kAuthorizationTracking[] = "tracking";

class Authorization {
 public:
  Authorization() = delete;

  static PhotoAuthorizationStatus photoLibraryStatus();
  static void requestPhotoLibrary(std::function<void(PhotoAuthorizationStatus)> completion);
  static TrackingAuthorizationStatus trackingStatus();
  static void requestTracking(std::function<void(TrackingAuthorizationStatus)> completion);

  // The kinds (kAuthorizationPhotoLibrary, kAuthorizationTracking) requested on the current
  // device in this process, oldest first.
  static std::vector<std::string> requestsForTesting();
};

}  // namespace platform
