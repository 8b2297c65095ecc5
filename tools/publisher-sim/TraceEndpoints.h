#pragma once
// The trace server's report paths: every report is recorded as received (less its token and
// signature); the first-activation report answers "code" 1, the acknowledgement the SDK waits
// for, the others 200.
// Thread-safety: as SimStore.

#include "tools/publisher-sim/SimServer.h"
#include "tools/publisher-sim/SimStore.h"

class TraceEndpoints {
 public:
  static constexpr int kActivationAcknowledged = 1;

  explicit TraceEndpoints(SimStore& store) : store_(store) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer record(const SimRequest& request);

  SimStore& store_;
};
