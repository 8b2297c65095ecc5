#pragma once
// The test surface, for loopback clients only and unsigned:
//   POST   /_sim/faults   {"path", "mode", "count", "code", "delay_ms", "handled"}  arms a fault
//   GET    /_sim/faults                      the armed faults
//   DELETE /_sim/faults[?path=P]             clears one or all
//   GET    /_sim/traces[?path=P]             the recorded trace reports
//   GET    /_sim/orders[?order_id=ID]        the orders with their verification counts, a page
//          [?offset=N&limit=M]               at a time ("next_offset" when more follow)
// Thread-safety: as SimStore and FaultInjector.

#include <httplib.h>

#include "tools/publisher-sim/FaultInjector.h"
#include "tools/publisher-sim/SimServer.h"
#include "tools/publisher-sim/SimStore.h"

class AdminEndpoints {
 public:
  static constexpr int64_t kMaxDelayMs = 60000;
  static constexpr int64_t kOrdersPage = 500;  // the default and largest page of orders

  AdminEndpoints(SimStore& store, FaultInjector& faults) : store_(store), faults_(faults) {}
  void registerOn(SimServer& server);

 private:
  SimAnswer armFault(const httplib::Request& request);
  SimAnswer clearFaults(const httplib::Request& request);
  SimAnswer traces(const httplib::Request& request);
  SimAnswer orders(const httplib::Request& request);

  SimStore& store_;
  FaultInjector& faults_;
};
