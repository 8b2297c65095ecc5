#pragma once
// The product list (a login-server path) and the pay server's paths: order creation for
// purchases and subscriptions and receipt verification against the simulated App Store's
// receipts. A verified order answers the same on every repeat and is credited once; an App
// Store transaction is credited to one order only.
// Thread-safety: as SimStore.

#include <string>

#include "tools/publisher-sim/SimConfig.h"
#include "tools/publisher-sim/SimServer.h"
#include "tools/publisher-sim/SimStore.h"

class PayEndpoints {
 public:
  // An empty `storeKey` refuses every receipt.
  PayEndpoints(SimStore& store, const SimConfig& config, std::string storeKey)
      : store_(store), config_(config), storeKey_(std::move(storeKey)) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer products(const SimRequest& request);
  SimAnswer createOrder(const SimRequest& request, bool subscription);
  SimAnswer verify(const SimRequest& request);

  SimStore& store_;
  const SimConfig& config_;
  const std::string storeKey_;
};
