#pragma once
// The heartbeat (on the login base of every server set) and the public-tools address lookup
// GET "/api/Ip", which tells the caller its address, a country as "city" and the server clock.
// Thread-safety: stateless apart from the read-only configuration.

#include "tools/publisher-sim/SimConfig.h"
#include "tools/publisher-sim/SimServer.h"

class ToolEndpoints {
 public:
  explicit ToolEndpoints(const SimConfig& config) : config_(config) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer addressLookup(const SimRequest& request);

  const SimConfig& config_;
};
