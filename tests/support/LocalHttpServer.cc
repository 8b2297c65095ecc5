#include "tests/support/LocalHttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

LocalHttpServer::LocalHttpServer(Routes routes)
    : server_(std::make_unique<httplib::Server>()), scheme_("http") {
  start(std::move(routes));
}

LocalHttpServer::LocalHttpServer(Routes routes, const std::string& certificatePath,
                                 const std::string& keyPath)
    : server_(std::make_unique<httplib::SSLServer>(certificatePath.c_str(), keyPath.c_str())),
      scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("LocalHttpServer: bad certificate or key");
  start(std::move(routes));
}

void LocalHttpServer::start(Routes routes) {
  // Recorded after the handler has read the request and before the answer is written, so that
  // a request is on the list before its client can see the answer.
  server_->set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    ReceivedRequest received;
    received.method = req.method;
    received.path = req.path;
    received.contentType = req.get_header_value("Content-Type");
    received.body = req.body;
    const size_t question = req.target.find('?');
    if (question != std::string::npos) received.query = req.target.substr(question + 1);
    received.params.insert(req.params.begin(), req.params.end());
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(received));
  });
  // One request per connection: a connection kept alive by the client would hold stop() until
  // the server's keep-alive time-out.
  server_->set_keep_alive_max_count(1);
  routes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("LocalHttpServer: cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // cpp-httplib 0.11 has no wait_until_ready(); it is running once listen_after_bind has begun.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LocalHttpServer::~LocalHttpServer() {
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::string LocalHttpServer::refusingUrl(std::string_view path) {
  // A port that was free a moment ago and is closed again: nothing listens there.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + std::string(path);
}
