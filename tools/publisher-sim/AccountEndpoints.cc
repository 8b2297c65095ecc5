#include "tools/publisher-sim/AccountEndpoints.h"

namespace {

// Each exchange path, the login kind it stands for and the credential key naming the identity.
constexpr struct {
  const char* path;
  const char* kind;
  const char* identityKey;
} kExchanges[] = {
    {"/api/user/account/guestLogin", "guest", "imei"},
    {"/api/user/account/googleLogin", "google", "userID"},
    {"/api/user/account/facebookLogin", "facebook", "userID"},
    {"/api/user/account/vkLogin", "vk", "user_id"},
    {"/api/user/account/appleLogin", "apple", "userID"},
    {"/api/user/account/twitterLogin", "twitter", "user_id"},
    {"/api/user/account/lineLogin", "line", "user_id"},
    {"/api/user/account/gameCenterLogin", "gamecenter", "playerID"},
};

SimAnswer missing(const char* key) {
  return SimAnswer::failure(SimCode::kMissingParameter, std::string("missing parameter: ") + key);
}

SimAnswer tokenInvalid() {
  return SimAnswer::failure(SimCode::kTokenInvalid, "login token invalid or expired");
}

}  // namespace

void AccountEndpoints::registerOn(SimServer& server) {
  for (const auto& exchange : kExchanges) {
    server.post(exchange.path, SimServer::Signer::kApp, [this, exchange](const SimRequest& r) {
      return this->exchange(r, exchange.kind, exchange.identityKey);
    });
  }
  server.post("/api/user/login", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return login(r); });
  server.post("/api/user/login/autoLogin", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return autoLogin(r); });
  server.post("/api/user/account/bind", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return bind(r, true); });
  server.post("/api/user/account/unBind", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return bind(r, false); });
  server.post("/api/user/del", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return deletion(r, true); });
  server.post("/api/user/del/close", SimServer::Signer::kApp,
              [this](const SimRequest& r) { return deletion(r, false); });
}

SimAnswer AccountEndpoints::exchange(const SimRequest& request, const char* kind,
                                     const char* identityKey) {
  const std::string identity = request.text(identityKey);
  if (identity.empty()) return missing(identityKey);
  return SimAnswer::ok({{"account_token", store_.issueAccountToken(kind, identity)}});
}

SimAnswer AccountEndpoints::login(const SimRequest& request) {
  const std::string accountToken = request.text("account_token");
  if (accountToken.empty()) return missing("account_token");
  const std::optional<SimLogin> login = store_.login(accountToken);
  if (!login) return SimAnswer::failure(SimCode::kUnknownAccountToken, "unknown account token");
  return SimAnswer::ok({{"user_id", login->userId}, {"token", login->token}});
}

SimAnswer AccountEndpoints::autoLogin(const SimRequest& request) {
  const std::string token = request.text("token");
  const std::optional<std::string> userId = store_.userForToken(token);
  if (!userId) return tokenInvalid();
  return SimAnswer::ok({{"token", token}, {"user_id", *userId}});
}

SimAnswer AccountEndpoints::bind(const SimRequest& request, bool binding) {
  const std::optional<std::string> userId = store_.userForToken(request.text("token"));
  if (!userId) return tokenInvalid();
  const std::string accountToken = request.text("account_token");
  if (accountToken.empty()) return missing("account_token");
  const SimStore::BindOutcome outcome =
      binding ? store_.bind(*userId, accountToken) : store_.unbind(*userId, accountToken);
  switch (outcome) {
    case SimStore::BindOutcome::kDone:
      return SimAnswer::ok({{"user_id", *userId}});
    case SimStore::BindOutcome::kUnknownAccountToken:
      return SimAnswer::failure(SimCode::kUnknownAccountToken, "unknown account token");
    case SimStore::BindOutcome::kBoundElsewhere:
      return SimAnswer::failure(SimCode::kBoundElsewhere,
                                "this identity belongs to another account");
    case SimStore::BindOutcome::kNotBound:
      return SimAnswer::failure(SimCode::kNotBound, "this identity is not bound to the account");
    case SimStore::BindOutcome::kOwnIdentity:
      return SimAnswer::failure(SimCode::kNotBound,
                                "the identity that made the account cannot be unbound");
  }
  return SimAnswer::failure(SimCode::kInternal, "internal error");
}

SimAnswer AccountEndpoints::deletion(const SimRequest& request, bool requesting) {
  const std::optional<std::string> userId = store_.userForToken(request.text("token"));
  if (!userId) return tokenInvalid();
  if (requesting) {
    store_.requestDeletion(*userId);
    return SimAnswer::ok({{"user_id", *userId}, {"deletion_requested", 1}});
  }
  if (!store_.cancelDeletion(*userId)) {
    return SimAnswer::failure(SimCode::kNothingToCancel, "no deletion request to cancel");
  }
  return SimAnswer::ok({{"user_id", *userId}, {"deletion_requested", 0}});
}
