#include "tools/publisher-sim/TraceEndpoints.h"

namespace {

constexpr const char* kActivationPath = "/api/game_trace/activate_report";
constexpr const char* kSdkStepPath = "/api/game_trace/sdk_step_report";
constexpr const char* kPaths[] = {kSdkStepPath, "/api/game_trace/step_report",
                                  "/api/game_trace/err_report", "/api/game_trace/ad_cash",
                                  kActivationPath};

}  // namespace

void TraceEndpoints::registerOn(SimServer& server) {
  for (const char* path : kPaths) {
    server.post(path, SimServer::Signer::kApp, [this](const SimRequest& r) { return record(r); });
  }
}

SimAnswer TraceEndpoints::record(const SimRequest& request) {
  if (request.path == kSdkStepPath && !parseWholeNumber(request.text("step"))) {
    return SimAnswer::failure(SimCode::kBadRequest, "\"step\" must be a whole number");
  }
  store_.recordTrace(request.path, request.params);
  SimAnswer answer = SimAnswer::ok({});
  if (request.path == kActivationPath) answer.body.set("code", kActivationAcknowledged);
  return answer;
}
