/*
 * Plays out a login from a device setting. startLogin() settles and records the outcome on the
 * caller's thread, then posts the delivery to the main loop. The delegate is held weakly and
 * looked up when the posted task runs, so a change made in between decides who is told.
 */
#include "kits/LineLogin.h"

#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/storage/Bundle.h"
#include "platform/task/MainLoop.h"

namespace kits {

LineLogin& LineLogin::shared() {
  static platform::NoDestructor<LineLogin> login([] { return LineLogin(); });
  return *login;
}

LineLogin::LineLogin() : recorder_("line") {}

void LineLogin::setDelegate(const std::shared_ptr<LineLoginDelegate>& delegate) {
  platform::MutexLock lock(mutex_);
  delegate_ = delegate;
}

void LineLogin::startLogin(const std::vector<std::string>& permissions) {
  const platform::Value script = platform::Device::current().setting("lineLogin");
  std::optional<LineCredential> credential;
  std::optional<LineProfile> profile;
  std::optional<KitError> error;
  std::string outcome;
  // Tested first, so an error wins over an access token in the same script. An "error" that is no
  // dictionary is passed over, and the login succeeds.
  if (script["error"].isDictionary()) {
    error = KitError::fromScript(std::string(kErrorDomain), script["error"]);
    outcome = "error";
  } else if (!script.isDictionary()) {
    error = KitError{std::string(kErrorDomain), kErrorCancelled, "The user cancelled the login."};
    outcome = "cancel";
  } else {
    credential = LineCredential{script["accessToken"].textOr()};
    profile = LineProfile{script["userID"].textOr(), script["displayName"].textOr()};
    outcome = "success";
  }
  recorder_.record("startLogin",
                   {{"permissions", platform::Array(permissions.begin(), permissions.end())},
                    {"outcome", outcome}});
  platform::MainLoop::main().post([this, credential = std::move(credential),
                                   profile = std::move(profile), error = std::move(error)] {
    // The strong reference keeps the delegate alive through the call, which is made after the lock
    // is released so that the delegate may call setDelegate().
    std::shared_ptr<LineLoginDelegate> delegate;
    {
      platform::MutexLock lock(mutex_);
      delegate = delegate_.lock();
    }
    if (delegate) delegate->lineLogin_didLogin(*this, credential, profile, error);
  });
}

bool LineLogin::handleOpenURL(const platform::Url& url) {
  const bool handled =
      url.text.starts_with("line3rdp." + platform::Bundle::main().bundleIdentifier() + "://");
  recorder_.record("handleOpenURL", {{"url", url.text}, {"handled", handled}});
  return handled;
}

void LineLogin::resetForTesting() {
  platform::MutexLock lock(mutex_);
  delegate_.reset();
}

}  // namespace kits
