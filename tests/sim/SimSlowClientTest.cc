// Clients that hold connections open without finishing their requests must not stop the
// simulator from answering the others.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "tests/sim/SimTestSupport.h"

namespace {

// A connection to the simulator that sends the start of a request and then nothing.
class StalledClient {
 public:
  explicit StalledClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string start = "POST /api/common/heartbeat HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    connected_ = connected_ && ::send(fd_, start.data(), start.size(), MSG_NOSIGNAL) ==
                                   static_cast<ssize_t>(start.size());
  }
  ~StalledClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  StalledClient(const StalledClient&) = delete;
  StalledClient& operator=(const StalledClient&) = delete;
  bool connected() const { return connected_; }

 private:
  int fd_;
  bool connected_ = false;
};

TEST(SimSlowClientTest, StalledConnectionsDoNotStarveTheOthers) {
  PublisherSim sim;
  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (int i = 0; i < 40; ++i) {
    stalled.push_back(std::make_unique<StalledClient>(sim.port()));
    ASSERT_TRUE(stalled.back()->connected());
  }
  // With every worker held by them, this client would wait for their time-outs, one round of
  // workers after the other, well beyond its own.
  httplib::Client client("127.0.0.1", sim.port());
  client.set_connection_timeout(3);
  client.set_read_timeout(3);
  for (int i = 0; i < 3; ++i) {
    const httplib::Result answer = client.Post("/api/common/heartbeat", PublisherSim::formEncode(sim.signedParams({})),
                                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer) << i;
    EXPECT_EQ(simtest::codeOf(platform::json::parse(answer->body)), 200) << i;
  }
}

TEST(SimSlowClientTest, OrdersAreListedAPageAtATime) {
  PublisherSim sim;
  const simtest::Session session = simtest::guestSession(sim, "device-pages");
  constexpr int kOrders = 7;
  std::vector<std::string> made;
  for (int i = 0; i < kOrders; ++i) made.push_back(simtest::createOrder(sim, session));

  httplib::Client client("127.0.0.1", sim.port());
  std::vector<std::string> listed;
  int pages = 0;
  for (std::string offset = "0"; !offset.empty(); ++pages) {
    const httplib::Result page = client.Get("/_sim/orders?limit=3&offset=" + offset);
    ASSERT_TRUE(page);
    const platform::Value answer = platform::json::parse(page->body);
    for (const platform::Value& order : *answer["result"]["orders"].array()) {
      listed.push_back(order["order_id"].textOr());
    }
    const platform::Value& next = answer["result"]["next_offset"];
    offset = next.isInteger() ? std::to_string(next.integerValue()) : "";
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(listed, made);
  EXPECT_EQ(sim.orders().size(), static_cast<size_t>(kOrders));
  for (const char* bad : {"limit=0", "limit=501", "offset=-1", "limit=x"}) {
    const httplib::Result refused = client.Get(std::string("/_sim/orders?") + bad);
    ASSERT_TRUE(refused);
    EXPECT_EQ(simtest::codeOf(platform::json::parse(refused->body)), 400) << bad;
  }
}

}  // namespace
