#pragma once
// The login server's account paths: the account-token exchange of every login kind, account
// login, automatic login, bind, unbind, and account deletion with its cancellation.
// Thread-safety: as SimStore.

#include "tools/publisher-sim/SimServer.h"
#include "tools/publisher-sim/SimStore.h"

class AccountEndpoints {
 public:
  explicit AccountEndpoints(SimStore& store) : store_(store) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer exchange(const SimRequest& request, const char* kind, const char* identityKey);
  SimAnswer login(const SimRequest& request);
  SimAnswer autoLogin(const SimRequest& request);
  SimAnswer bind(const SimRequest& request, bool binding);
  SimAnswer deletion(const SimRequest& request, bool requesting);

  SimStore& store_;
};
