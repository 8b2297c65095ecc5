#include "kits/VKSdk.h"

#include <algorithm>
#include <utility>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"

namespace kits {
namespace {

std::optional<VKAccessToken> tokenOf(const platform::Value& script) {
  if (!script.isDictionary() || !script["access_token"].isText()) return std::nullopt;
  return VKAccessToken{*script["access_token"].text(), script["user_id"].textOr()};
}

platform::Array arrayOf(const std::vector<std::string>& texts) {
  return platform::Array(texts.begin(), texts.end());
}

}  // namespace

VKSdk& VKSdk::shared() {
  static platform::NoDestructor<VKSdk> sdk([] { return VKSdk(); });
  return *sdk;
}

std::string VKSdk::apiVersion() { return "5.131"; }

VKSdk::VKSdk() : recorder_("vk") {}

void VKSdk::initialize(const std::string& appId) {
  platform::MutexLock lock(mutex_);
  appId_ = appId;
  recorder_.record("initialize", {{"appId", appId}});
}

bool VKSdk::isInitialized() const {
  platform::MutexLock lock(mutex_);
  return !appId_.empty();
}

void VKSdk::registerDelegate(const std::shared_ptr<VKSdkDelegate>& delegate) {
  platform::MutexLock lock(mutex_);
  const bool known = std::any_of(delegates_.begin(), delegates_.end(), [&](const auto& weak) {
    return weak.lock() == delegate;
  });
  if (!known) delegates_.push_back(delegate);
}

void VKSdk::wakeUpSession(const std::vector<std::string>& permissions,
                          WakeUpCompletion completion) {
  VKAuthorizationState state = VKAuthorizationState::kInitialized;
  std::optional<KitError> error;
  {
    platform::MutexLock lock(mutex_);
    if (appId_.empty()) {
      state = VKAuthorizationState::kUnknown;
      error = KitError{std::string(kVKErrorDomain), 1, "VKSdk is not initialized"};
    } else if (accessTokenLocked()) {
      state = VKAuthorizationState::kAuthorized;
    } else if ((error = KitError::fromScript(std::string(kVKErrorDomain),
                                             platform::Device::current().setting("vkWakeUpError")))) {
      state = VKAuthorizationState::kError;
    }
    recorder_.record("wakeUpSession",
                     {{"permissions", arrayOf(permissions)}, {"state", static_cast<int64_t>(state)}});
  }
  if (!completion) return;
  platform::MainLoop::main().post(
      [completion = std::move(completion), state, error] { completion(state, error); });
}

void VKSdk::authorize(const std::vector<std::string>& permissions) {
  const platform::Value script = platform::Device::current().setting("vkAuthorization");
  std::string outcome;
  std::function<void(VKSdkDelegate&)> call;
  if (script["userAuthorizationFailed"].boolValue()) {
    outcome = "userAuthorizationFailed";
    call = [](VKSdkDelegate& delegate) { delegate.vkSdkUserAuthorizationFailed(); };
  } else {
    VKAuthorizationResult result;
    if (std::optional<VKAccessToken> token = tokenOf(script)) {
      result.token = token;
      result.state = VKAuthorizationState::kAuthorized;
      outcome = "success";
    } else if (script["error"].isDictionary()) {
      result.error = KitError::fromScript(std::string(kVKErrorDomain), script["error"]);
      result.state = VKAuthorizationState::kError;
      outcome = "error";
    } else {
      result.state = VKAuthorizationState::kInitialized;
      outcome = "cancel";
    }
    call = [result](VKSdkDelegate& delegate) {
      delegate.vkSdkAccessAuthorizationFinishedWithResult(result);
    };
    if (result.token) {
      platform::MutexLock lock(mutex_);
      token_ = result.token;
      loggedOut_ = false;
    }
  }
  recorder_.record("authorize", {{"permissions", arrayOf(permissions)}, {"outcome", outcome}});
  platform::MainLoop::main().post([this, call = std::move(call)] { tellDelegates(call); });
}

std::optional<VKAccessToken> VKSdk::accessToken() const {
  platform::MutexLock lock(mutex_);
  return accessTokenLocked();
}

std::optional<VKAccessToken> VKSdk::accessTokenLocked() const {
  if (token_) return token_;
  if (loggedOut_) return std::nullopt;
  return tokenOf(platform::Device::current().setting("vkStoredLogin"));
}

bool VKSdk::vkAppMayBeInstalled() const {
  return platform::Application::shared().canOpenURL(platform::Url{"vkauthorize://authorize"});
}

void VKSdk::forceLogout() {
  platform::MutexLock lock(mutex_);
  token_.reset();
  loggedOut_ = true;
  recorder_.record("forceLogout");
}

bool VKSdk::processOpenURL(const platform::Url& url, const std::string& sourceApplication) {
  platform::MutexLock lock(mutex_);
  const bool handled = !appId_.empty() && url.text.starts_with("vk" + appId_ + "://");
  recorder_.record("processOpenURL",
                   {{"url", url.text}, {"sourceApplication", sourceApplication}, {"handled", handled}});
  return handled;
}

void VKSdk::tellDelegates(const std::function<void(VKSdkDelegate&)>& call) const {
  std::vector<std::shared_ptr<VKSdkDelegate>> live;
  {
    platform::MutexLock lock(mutex_);
    for (const auto& weak : delegates_) {
      if (auto delegate = weak.lock()) live.push_back(std::move(delegate));
    }
  }
  for (const auto& delegate : live) call(*delegate);
}

void VKSdk::resetForTesting() {
  platform::MutexLock lock(mutex_);
  appId_.clear();
  delegates_.clear();
  token_.reset();
  loggedOut_ = false;
}

}  // namespace kits
