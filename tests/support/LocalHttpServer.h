#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 for tests of the HTTP client: a cpp-httplib server
// on a free port, serving on a thread of its own from construction to destruction.
//
//   LocalHttpServer server([](httplib::Server& s) {
//     s.Post("/api/x", [](const auto&, auto& res) { res.set_content("{}", "application/json"); });
//   });
//   client.post(server.url("/api/x"), ...);
//   server.requests();   // what arrived, in order
//
// Thread-safety: requests() may be called from any thread; make and destroy the server on one.

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
  std::string query;                               // the raw query string, "" when none
  std::multimap<std::string, std::string> params;  // query or form parameters, decoded
};

class LocalHttpServer {
 public:
  using Routes = std::function<void(httplib::Server& server)>;

  explicit LocalHttpServer(Routes routes);
  // HTTPS with the certificate and key PEM files given.
  LocalHttpServer(Routes routes, const std::string& certificatePath, const std::string& keyPath);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port>" followed by `path`.
  std::string url(std::string_view path = "") const;
  std::vector<ReceivedRequest> requests() const;

  // An address on 127.0.0.1 where nothing listens (connections are refused).
  static std::string refusingUrl(std::string_view path = "");

 private:
  void start(Routes routes);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;  // guarded by mutex_
};
