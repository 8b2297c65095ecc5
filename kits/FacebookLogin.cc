/*
 * Plays a scripted login: logIn() reads the device setting, works out the outcome and records it
 * during the call, then posts the screen and the completion to the main loop. The access token
 * lives in one process-wide slot behind its own mutex, so a login or log-out through one manager
 * is seen by the others.
 */
#include "kits/FacebookLogin.h"

#include <utility>

#include "kits/FacebookKit.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/ViewController.h"

namespace kits {
namespace {

struct CurrentToken {
  platform::Mutex mutex;
  std::optional<FacebookAccessToken> token GUARDED_BY(mutex);
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
CurrentToken& current() {
  static platform::NoDestructor<CurrentToken> instance;
  return *instance;
}

// The sign-in screen over the app while the player answers.
class FacebookLoginViewController : public platform::ViewController {
 public:
  std::string className() const override { return "FacebookLoginViewController"; }
};

}  // namespace

FacebookLoginManager::FacebookLoginManager() : recorder_(std::string(kFacebookKitName)) {}

void FacebookLoginManager::logOut() {
  {
    // The inner block releases the mutex before the record is written.
    platform::MutexLock lock(current().mutex);
    current().token.reset();
  }
  recorder_.record("logOut");
}

void FacebookLoginManager::logIn(const std::shared_ptr<platform::ViewController>& viewController,
                                 const FacebookLoginConfiguration& configuration,
                                 Completion completion) {
  const platform::Value script = platform::Device::current().setting("facebookLogin");
  FacebookLoginResult result;
  std::optional<KitError> error;
  std::string outcome;
  // An error wins over the other keys: {"error": {...}, "cancel": true} fails with the error.
  // Failure and cancellation both leave an earlier access token in place.
  if (const platform::Value& scriptedError = script["error"]; scriptedError.isDictionary()) {
    error = KitError::fromScript(std::string(kFacebookErrorDomain), scriptedError);
    outcome = "error";
  } else if (!script.isDictionary() || script["cancel"].boolValue()) {
    result.isCancelled = true;
    outcome = "cancel";
  } else {
    // Missing texts do not stop the login; the outcome is still "success".
    result.token = FacebookAccessToken{script["accessToken"].textOr(), script["userID"].textOr()};
    if (script["authenticationToken"].isText()) {
      result.authenticationToken = FacebookAuthenticationToken{
          *script["authenticationToken"].text(), configuration.nonce};
    }
    // Stored before the completion is posted, so currentAccessToken() can return the new token
    // before the completion has run. The lock ends with this branch, ahead of the record.
    platform::MutexLock lock(current().mutex);
    current().token = result.token;
    outcome = "success";
  }
  platform::Array permissions(configuration.permissions.begin(), configuration.permissions.end());
  recorder_.record("logIn", {{"permissions", std::move(permissions)},
                             {"tracking", static_cast<int>(configuration.tracking)},
                             {"nonce", configuration.nonce},
                             {"viewController", viewController != nullptr},
                             {"outcome", outcome}});
  // The task owns the view controller, completion and outcome, so it needs neither the manager nor
  // the caller's arguments to outlive logIn().
  platform::MainLoop::main().post([viewController, completion = std::move(completion),
                                   result = std::move(result), error = std::move(error)] {
    if (viewController) {
      // The player answers at once: the screen comes and goes before the outcome is told.
      auto screen = std::make_shared<FacebookLoginViewController>();
      viewController->present(screen, /*animated=*/true);
      screen->dismiss(/*animated=*/true);
    }
    if (completion) completion(result, error);
  });
}

std::optional<FacebookAccessToken> FacebookLoginManager::currentAccessToken() {
  platform::MutexLock lock(current().mutex);
  return current().token;
}

}  // namespace kits
