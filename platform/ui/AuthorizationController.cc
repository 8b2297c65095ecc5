#include "platform/ui/AuthorizationController.h"

#include <utility>

#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

Value utf8Data(const Value& text) {
  if (!text.isText()) return {};
  return Data(text.text()->begin(), text.text()->end());
}

Value textOrAbsent(const Value& value) { return value.isText() ? value : Value(); }

const char* scopeName(AuthorizationScope scope) {
  return scope == AuthorizationScope::kFullName ? "fullName" : "email";
}

}  // namespace

std::string AuthorizationError::description() const {
  return "Error Domain=AuthorizationError Code=" + std::to_string(code) + " \"" + message + "\"";
}

std::shared_ptr<AuthorizationController> AuthorizationController::create(
    std::vector<AppleIDAuthorizationRequest> requests) {
  return std::shared_ptr<AuthorizationController>(new AuthorizationController(std::move(requests)));
}

AuthorizationController::AuthorizationController(std::vector<AppleIDAuthorizationRequest> requests)
    : requests_(std::move(requests)) {}

void AuthorizationController::setDelegate(std::weak_ptr<AuthorizationControllerDelegate> delegate) {
  delegate_ = std::move(delegate);
}

void AuthorizationController::setPresentationContextProvider(
    std::weak_ptr<AuthorizationControllerPresentationContextProviding> provider) {
  provider_ = std::move(provider);
}

void AuthorizationController::performRequests() {
  std::shared_ptr<Window> anchor;
  if (auto provider = provider_.lock()) {
    anchor = provider->presentationAnchorForAuthorizationController(*this);
  }
  Array scopes;
  for (const auto& request : requests_) {
    for (AuthorizationScope scope : request.requestedScopes) scopes.emplace_back(scopeName(scope));
  }
  Application::shared().addRecord(
      kRecordPresent, {{"sheet", "AppleIDAuthorization"},
                       {"scopes", std::move(scopes)},
                       {"anchor", anchor ? Value(anchor->description()) : Value("none")}});
  MainLoop::main().post([self = shared_from_this()] { self->answer(); });
}

void AuthorizationController::answer() {
  std::shared_ptr<AuthorizationControllerDelegate> delegate = delegate_.lock();
  if (!delegate) return;
  const Value script = Device::current().setting("appleSignIn");
  if (!script.isDictionary()) {
    delegate->authorizationController_didCompleteWithError(
        *this, {kAuthorizationErrorUnknown, "No Apple ID is signed in on this device"});
    return;
  }
  if (const Value& error = script["error"]; error.isDictionary()) {
    delegate->authorizationController_didCompleteWithError(
        *this, {error["code"].integerValue(), error["message"].textOr()});
    return;
  }
  Authorization authorization;
  if (script["credential"].textOr("appleID") == "appleID") {
    auto credential = std::make_shared<AppleIDCredential>();
    credential->state = textOrAbsent(script["state"]);
    credential->user = script["user"].textOr();
    credential->fullName = textOrAbsent(script["fullName"]);
    credential->email = textOrAbsent(script["email"]);
    credential->authorizationCode = utf8Data(script["authorizationCode"]);
    credential->identityToken = utf8Data(script["identityToken"]);
    credential->realUserStatus = script["realUserStatus"].integerValue();
    authorization.appleIDCredential = std::move(credential);
  }
  delegate->authorizationController_didCompleteWithAuthorization(*this, authorization);
}

}  // namespace platform
