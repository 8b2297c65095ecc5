#include "kits/TwitterKit.h"

#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"

namespace kits {

TwitterKit& TwitterKit::shared() {
  static platform::NoDestructor<TwitterKit> kit([] { return TwitterKit(); });
  return *kit;
}

TwitterKit::TwitterKit() : recorder_("twitter") {}

void TwitterKit::start(const std::string& consumerKey, const std::string& consumerSecret) {
  platform::MutexLock lock(mutex_);
  consumerKey_ = consumerKey;
  recorder_.record("start", {{"consumerKey", consumerKey},
                             {"consumerSecret", consumerSecret.empty() ? "" : "<hidden>"}});
}

bool TwitterKit::isStarted() const {
  platform::MutexLock lock(mutex_);
  return !consumerKey_.empty();
}

void TwitterKit::logIn(LogInCompletion completion) {
  const platform::Value script = platform::Device::current().setting("twitterLogin");
  std::optional<TwitterSession> session;
  std::optional<KitError> error;
  std::string outcome;
  if (!isStarted()) {
    error = KitError{std::string(kErrorDomain), kErrorNotStarted, "TwitterKit has not been started"};
    outcome = "notStarted";
  } else if (script["error"].isDictionary()) {
    error = KitError::fromScript(std::string(kErrorDomain), script["error"]);
    outcome = "error";
  } else if (!script.isDictionary()) {
    error = KitError{std::string(kErrorDomain), kErrorCancelled, "User cancelled login flow."};
    outcome = "cancel";
  } else {
    session = TwitterSession{script["authToken"].textOr(), script["authTokenSecret"].textOr(),
                             script["userID"].textOr(), script["userName"].textOr()};
    outcome = "success";
  }
  recorder_.record("logIn", {{"outcome", outcome}});
  if (!completion) return;
  platform::MainLoop::main().post(
      [completion = std::move(completion), session = std::move(session),
       error = std::move(error)] { completion(session, error); });
}

bool TwitterKit::application_openURL(const platform::Url& url,
                                     const platform::Dictionary& options) {
  platform::MutexLock lock(mutex_);
  const bool handled =
      !consumerKey_.empty() && url.text.starts_with("twitterkit-" + consumerKey_ + "://");
  recorder_.record("openURL", {{"url", url.text}, {"options", options}, {"handled", handled}});
  return handled;
}

void TwitterKit::resetForTesting() {
  platform::MutexLock lock(mutex_);
  consumerKey_.clear();
}

}  // namespace kits
