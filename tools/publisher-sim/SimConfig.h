#pragma once
// The simulator's settings from the configuration property list given with --config: the
// signing credentials (the same keys the SDK's configuration holds) and the simulator's own
// "sim_..." keys.
// Thread-safety: read-only after load().

#include <string>
#include <variant>

#include "platform/base/Value.h"

struct SigningCredentials {
  std::string appId;
  std::string secret;
};

struct SimConfig {
  SigningCredentials app;    // "app_id", "app_secret": login, pay, trace and heartbeat requests
  SigningCredentials tools;  // "ip_app_id", "ip_secret": the public-tools address lookup
  std::string signPrefix;    // "sign_prefix"
  platform::Array products;  // "sim_products": entries holding "pay_product_id"
  std::string bundleId;      // "sim_bundle_id": when set, receipts must name it
  std::string city;          // "sim_city": the address lookup's "city", "US" by default
  std::string partnerToken;  // "tavrin_access_token": the regional partner's API token

  // The configuration, or why it cannot be used. Every signing key is required.
  static std::variant<SimConfig, std::string> load(const std::string& path);
};
