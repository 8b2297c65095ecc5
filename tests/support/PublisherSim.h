#pragma once
// Runs the real publisher-server simulator program for a test: a child process on a free port
// of 127.0.0.1, with a fresh configuration (signing credentials, products) and a fresh random
// receipt store key, optionally keeping its state in a folder that survives restart().
//
//   PublisherSim sim;
//   platform::Value answer = sim.post("/api/user/account/guestLogin", {{"imei", "device-1"}});
//   sim.armFault({{"path", "/api/user/login"}, {"mode", "drop"}});
//
// Making one throws std::runtime_error when the program does not start; destroying it stops
// the program (SIGTERM, then SIGKILL) and removes its folder. The simulator's log goes to
// logPath(). Not thread-safe: make, use and destroy it on one thread.

#include <httplib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Value.h"

struct PublisherSimOptions {
  bool persistentState = false;      // --state in the helper's folder
  platform::Dictionary extraConfig;  // merged over the default configuration
  bool withStoreKey = true;          // pass a store key to the program
  bool storeKeyInFile = false;       // by --store-key-file rather than the environment
  // Serve HTTPS with this certificate and key (PEM files) when set; the helper's own client
  // then trusts that certificate.
  std::string tlsCertificatePath;
  std::string tlsKeyPath;
};

class PublisherSim {
 public:
  static constexpr const char* kAppId = "20001";
  static constexpr const char* kAppSecret = "sim-app-secret";
  static constexpr const char* kToolAppId = "30001";
  static constexpr const char* kToolSecret = "sim-tool-secret";
  static constexpr const char* kSignPrefix = "sv";
  // The configured product: the game's "product_id" and the App Store's "pay_product_id".
  static constexpr const char* kProductId = "gems_100";
  static constexpr const char* kSku = "com.sarvendel.gems100";
  // Where the SDK's step reports go.
  static constexpr const char* kStepReportPath = "/api/game_trace/sdk_step_report";

  // The entries of an SDK configuration that signs for the simulator ("app_id", "app_secret",
  // "ip_app_id", "ip_secret", "sign_prefix"), with `more` set over them.
  static platform::Dictionary sdkConfiguration(const platform::Dictionary& more = {});

  explicit PublisherSim(PublisherSimOptions options = {});
  ~PublisherSim();
  PublisherSim(const PublisherSim&) = delete;
  PublisherSim& operator=(const PublisherSim&) = delete;

  // "http://127.0.0.1:PORT" ("https" when serving TLS), no trailing slash.
  const std::string& baseUrl() const { return baseUrl_; }
  int port() const { return port_; }
  const std::string& storeKey() const { return storeKey_; }
  const platform::Dictionary& config() const { return config_; }
  const std::string& configPath() const { return configPath_; }
  std::string logPath() const;

  // Stops the program and starts it again with the same configuration, key and state folder
  // (on a new port).
  void restart();

  // The parameters as the SDK sends them: with "app_id", "timestamp" and "sign".
  platform::Dictionary signedParams(platform::Dictionary params) const;
  platform::Dictionary signedToolParams(platform::Dictionary params) const;
  // application/x-www-form-urlencoded text of texts and numbers.
  static std::string formEncode(const platform::Dictionary& params);

  // A client of the simulator with short time-outs.
  httplib::Client client() const;
  // Signed form POST; the parsed answer, absent when there was no answer or no body.
  platform::Value post(const std::string& path, platform::Dictionary params) const;
  // Signed (tools credentials) GET.
  platform::Value getTool(const std::string& path, platform::Dictionary params) const;

  // Admin surface.
  platform::Value armFault(const platform::Dictionary& fault) const;
  platform::Array traces(const std::string& path = "") const;
  // The parameters of every trace report received at `path`, oldest first.
  std::vector<platform::Dictionary> traceParams(const std::string& path) const;
  // The parameters of the SDK step reports of `step` received so far, oldest first.
  std::vector<platform::Dictionary> stepReports(int64_t step) const;
  platform::Array orders() const;

 private:
  void start();
  void stop();

  PublisherSimOptions options_;
  std::string folder_;
  std::string configPath_;
  std::string storeKey_;
  platform::Dictionary config_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string baseUrl_;
};
