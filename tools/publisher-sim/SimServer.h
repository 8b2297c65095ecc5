#pragma once
// The simulator's HTTP front: every publisher endpoint goes through one pipeline (fault
// injection, strict parameter reading, signature check, the endpoint, the JSON envelope), and
// the admin paths through a loopback-only one without signatures. Bodies above 1 MiB, unknown
// paths and failures inside an endpoint get an envelope answer too; nothing a client sends
// ends the process. A connection that sends or reads nothing for kIoTimeoutSeconds is closed,
// and kConnectionThreads connections are served at once, so that slow clients cannot hold
// every worker.
// Thread-safety: routes are added before listen(); requests are then served on the HTTP
// library's worker threads, so endpoints must be thread-safe.

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

#include "tools/publisher-sim/FaultInjector.h"
#include "tools/publisher-sim/SimConfig.h"
#include "tools/publisher-sim/SimRequest.h"

class SimServer {
 public:
  static constexpr size_t kMaxBodyBytes = 1024 * 1024;
  static constexpr time_t kIoTimeoutSeconds = 2;
  static constexpr size_t kConnectionThreads = 64;

  // Which credentials sign a path: the app's (login, pay, trace, heartbeat) or the tools'.
  enum class Signer { kApp, kTools };
  using Endpoint = std::function<SimAnswer(const SimRequest&)>;
  // Admin handlers get the raw request (JSON body, query parameters).
  using AdminHandler = std::function<SimAnswer(const httplib::Request&)>;

  // `server` is a plain or a TLS server, not yet bound.
  SimServer(const SimConfig& config, FaultInjector& faults,
            std::unique_ptr<httplib::Server> server);

  void post(const std::string& path, Signer signer, Endpoint endpoint);
  void get(const std::string& path, Signer signer, Endpoint endpoint);
  void admin(const std::string& method, const std::string& path, AdminHandler handler);

  // Binds 127.0.0.1 (port 0: any free port); the bound port, or -1.
  int bind(int port);
  // Serves until stop(); false when serving could not start.
  bool listen();
  void stop();
  bool isRunning() const;

 private:
  void serve(const httplib::Request& request, httplib::Response& response, Signer signer,
             const Endpoint& endpoint);
  SimAnswer answer(const httplib::Request& request, Signer signer, const Endpoint& endpoint);
  void spoil(const Fault& fault, const httplib::Request& request, httplib::Response& response);

  const SimConfig& config_;
  FaultInjector& faults_;
  std::unique_ptr<httplib::Server> server_;
};

// Writes `answer` as the response: compact JSON, "application/json".
void writeAnswer(const SimAnswer& answer, httplib::Response& response);
