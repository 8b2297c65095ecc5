#include "tools/publisher-sim/ToolEndpoints.h"

#include "platform/task/Clock.h"

void ToolEndpoints::registerOn(SimServer& server) {
  server.post("/api/common/heartbeat", SimServer::Signer::kApp,
              [](const SimRequest&) { return SimAnswer::ok({}); });
  server.get("/api/Ip", SimServer::Signer::kTools,
             [this](const SimRequest& r) { return addressLookup(r); });
}

SimAnswer ToolEndpoints::addressLookup(const SimRequest& request) {
  const auto now = static_cast<int64_t>(platform::Clock::current().now());
  SimAnswer answer =
      SimAnswer::ok({{"ip", request.remoteAddress}, {"city", config_.city}, {"timestamp", now}});
  // The SDK reads the clock from the envelope; the result carries it as well.
  answer.body.set("timestamp", now);
  return answer;
}
