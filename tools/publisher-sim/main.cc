// publisher-sim: the publisher's login, pay, trace and tools servers in one process on
// 127.0.0.1, for the demo and the integration tests. See README.md.

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/base/SystemLog.h"
#include "tools/publisher-sim/AccountEndpoints.h"
#include "tools/publisher-sim/AdminEndpoints.h"
#include "tools/publisher-sim/FaultInjector.h"
#include "tools/publisher-sim/PartnerEndpoints.h"
#include "tools/publisher-sim/PayEndpoints.h"
#include "tools/publisher-sim/SimConfig.h"
#include "tools/publisher-sim/SimOptions.h"
#include "tools/publisher-sim/SimServer.h"
#include "tools/publisher-sim/SimStore.h"
#include "tools/publisher-sim/ToolEndpoints.h"
#include "tools/publisher-sim/TraceEndpoints.h"

namespace {

constexpr const char* kStoreKeyVariable = "SARVENDEL_STORE_KEY";
constexpr const char* kStateFile = "publisher-sim.sqlite";

int fail(const std::string& message) {
  platform::systemLog("publisher-sim: " + message);
  return 2;
}

// The receipt key: the whole file, byte for byte as the device's App Store reads it, or the
// environment.
std::optional<std::string> readStoreKey(const SimOptions& options) {
  if (options.storeKeyFile.empty()) {
    const char* fromEnvironment = std::getenv(kStoreKeyVariable);
    return std::string(fromEnvironment ? fromEnvironment : "");
  }
  std::ifstream file(options.storeKeyFile, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::optional<std::string> statePath(const SimOptions& options) {
  if (options.stateDir.empty()) return std::string(":memory:");
  std::error_code error;
  std::filesystem::create_directories(options.stateDir, error);
  if (error || !std::filesystem::is_directory(options.stateDir)) return std::nullopt;
  return (std::filesystem::path(options.stateDir) / kStateFile).string();
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "publisher-sim: " << *problem << "\n" << SimOptions::usage();
    return 2;
  }
  const SimOptions& options = std::get<SimOptions>(parsed);
  if (options.help) {
    std::cout << SimOptions::usage();
    return 0;
  }
  auto loaded = SimConfig::load(options.configPath);
  if (const auto* problem = std::get_if<std::string>(&loaded)) return fail(*problem);
  const SimConfig& config = std::get<SimConfig>(loaded);

  const std::optional<std::string> storeKey = readStoreKey(options);
  if (!storeKey) return fail("cannot read the store key file " + options.storeKeyFile);
  if (storeKey->empty()) {
    platform::systemLog(std::string("publisher-sim: no store key (") + kStoreKeyVariable +
                        " or --store-key-file): every receipt is refused");
  }

  // The state holds token digests and orders: readable by the owner only.
  umask(077);
  const std::optional<std::string> path = statePath(options);
  if (!path) return fail("cannot use the state folder " + options.stateDir);
  std::unique_ptr<SimStore> store;
  try {
    store = std::make_unique<SimStore>(*path);
  } catch (const SimDatabaseError& error) {
    return fail(error.what());
  }

  const bool tls = !options.certPath.empty();
  std::unique_ptr<httplib::Server> http =
      tls ? std::make_unique<httplib::SSLServer>(options.certPath.c_str(), options.keyPath.c_str())
          : std::make_unique<httplib::Server>();
  if (!http->is_valid()) return fail("cannot load the TLS certificate or key");

  FaultInjector faults;
  SimServer server(config, faults, std::move(http));
  AccountEndpoints accounts(*store);
  PayEndpoints pay(*store, config, *storeKey);
  TraceEndpoints trace(*store);
  ToolEndpoints tools(config);
  AdminEndpoints admin(*store, faults);
  PartnerEndpoints partner(config);
  accounts.registerOn(server);
  pay.registerOn(server);
  trace.registerOn(server);
  tools.registerOn(server);
  admin.registerOn(server);
  partner.registerOn(server);

  // Termination signals are taken by one thread, which stops the server; a client that goes
  // away mid-answer must not end the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const int port = server.bind(options.port);
  if (port < 0) return fail("cannot listen on 127.0.0.1:" + std::to_string(options.port));

  std::thread stopper([&stopSignals, &server] {
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
  });
  std::atomic<bool> ended{false};
  std::thread announcer([&server, &ended, port, tls] {
    while (!server.isRunning()) {
      if (ended) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::cout << "listening on " << (tls ? "https" : "http") << "://127.0.0.1:" << port
              << std::endl;
  });
  const bool served = server.listen();
  ended = true;
  announcer.join();
  // Serving may also end without a signal: wake the stopper so that it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}
