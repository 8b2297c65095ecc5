#include "tests/support/PublisherSim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/base/Hex.h"
#include "platform/codec/Json.h"
#include "platform/codec/PropertyList.h"
#include "platform/task/Clock.h"
#include "sdk/net/RequestSignature.h"
#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

extern char** environ;

namespace {

constexpr const char* kProgram = SARVENDEL_BINARY_DIR "/tools/publisher-sim/publisher-sim";
constexpr const char* kListening = "listening on ";
constexpr const char* kListeningHost = "://127.0.0.1:";
constexpr int kStartBoundMs = 20000;
constexpr auto kStopBound = std::chrono::seconds(5);

std::string randomKey() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  return platform::hexEncode(bytes, sizeof bytes);
}

std::string percentEncode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      platform::appendPercentEscape(out, c);
    }
  }
  return out;
}

std::string fileTail(const std::string& path) {
  const std::string all = fileContents(path);
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

platform::Value parseAnswer(const httplib::Result& result) {
  if (!result || result->body.empty()) return {};
  return platform::json::parse(result->body);
}

platform::Dictionary sign(platform::Dictionary params, const char* appId, const char* secret) {
  params.set("app_id", appId);
  params.set("timestamp", std::to_string(static_cast<int64_t>(platform::Clock::current().now())));
  params.set("sign", RequestSignature::compute(params, secret, PublisherSim::kSignPrefix));
  return params;
}

}  // namespace

PublisherSim::PublisherSim(PublisherSimOptions options)
    : options_(std::move(options)),
      folder_(TestDevice::makeTemporaryFolder()),
      configPath_(folder_ + "/config.plist"),
      storeKey_(randomKey()) {
  const platform::Array products{platform::Dictionary{
      {"pay_product_id", kSku}, {"product_id", kProductId}, {"name", "100 gems"}}};
  // The simulator checks signatures with the credentials the SDK signs with.
  config_ = sdkConfiguration({{"sim_products", products}});
  for (const auto& [key, value] : options_.extraConfig) config_.set(key, value);
  std::string error;
  if (!platform::plist::writeFile(configPath_, config_, platform::plist::Format::kXml, &error)) {
    throw std::runtime_error("cannot write the simulator configuration: " + error);
  }
  start();
}

PublisherSim::~PublisherSim() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PublisherSim::logPath() const { return folder_ + "/publisher-sim.log"; }

void PublisherSim::restart() {
  stop();
  start();
}

void PublisherSim::start() {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const std::string log = logPath();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);

  std::vector<std::string> arguments = {kProgram, "--config", configPath_, "--port", "0"};
  if (options_.persistentState) {
    arguments.insert(arguments.end(), {"--state", folder_ + "/state"});
  }
  if (!options_.tlsCertificatePath.empty()) {
    arguments.insert(arguments.end(),
                     {"--cert", options_.tlsCertificatePath, "--key", options_.tlsKeyPath});
  }
  const bool keyInFile = options_.withStoreKey && options_.storeKeyInFile;
  if (keyInFile) {
    const std::string keyPath = folder_ + "/store.key";
    std::ofstream(keyPath, std::ios::binary) << storeKey_;
    arguments.insert(arguments.end(), {"--store-key-file", keyPath});
  }
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "SARVENDEL_STORE_KEY=", 20) != 0) environment.emplace_back(*entry);
  }
  if (options_.withStoreKey && !keyInFile)
    environment.push_back("SARVENDEL_STORE_KEY=" + storeKey_);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const int spawned = posix_spawn(&pid_, kProgram, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    pid_ = -1;
    throw std::runtime_error(std::string("cannot start ") + kProgram + ": " +
                             std::strerror(spawned));
  }

  // The first line of standard output tells the port.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBoundMs);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{output[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<size_t>(got));
  }
  close(output[0]);
  const size_t host = line.find(kListeningHost);
  if (line.rfind(kListening, 0) != 0 || host == std::string::npos) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("the simulator did not start; its log:\n" + fileTail(log));
  }
  port_ = std::stoi(line.substr(host + std::strlen(kListeningHost)));
  baseUrl_ = line.substr(std::strlen(kListening), host - std::strlen(kListening)) +
             "://127.0.0.1:" + std::to_string(port_);
}

void PublisherSim::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopBound;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_ = -1;
  // A clean stop ends with status 0; anything else (a crash, a sanitizer report, a hang) is a
  // fault of the simulator that the test would not otherwise see.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "publisher-sim did not stop cleanly (status " << status << "); its log:\n"
                  << fileTail(logPath());
  }
}

platform::Dictionary PublisherSim::signedParams(platform::Dictionary params) const {
  return sign(std::move(params), kAppId, kAppSecret);
}

platform::Dictionary PublisherSim::signedToolParams(platform::Dictionary params) const {
  return sign(std::move(params), kToolAppId, kToolSecret);
}

std::string PublisherSim::formEncode(const platform::Dictionary& params) {
  std::string body;
  for (const auto& [key, value] : params) {
    if (!body.empty()) body += '&';
    body += percentEncode(key) + '=' + percentEncode(value.describe());
  }
  return body;
}

httplib::Client PublisherSim::client() const {
  httplib::Client client(baseUrl_);
  if (!options_.tlsCertificatePath.empty()) client.set_ca_cert_path(options_.tlsCertificatePath.c_str());
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  return client;
}

platform::Value PublisherSim::post(const std::string& path, platform::Dictionary params) const {
  return parseAnswer(client().Post(path, formEncode(signedParams(std::move(params))),
                                   "application/x-www-form-urlencoded"));
}

platform::Value PublisherSim::getTool(const std::string& path, platform::Dictionary params) const {
  return parseAnswer(client().Get(path + "?" + formEncode(signedToolParams(std::move(params)))));
}

platform::Value PublisherSim::armFault(const platform::Dictionary& fault) const {
  return parseAnswer(client().Post(
      "/_sim/faults", platform::json::writeCompact(fault).value_or("{}"), "application/json"));
}

platform::Dictionary PublisherSim::sdkConfiguration(const platform::Dictionary& more) {
  platform::Dictionary configuration{{"app_id", kAppId},
                                     {"app_secret", kAppSecret},
                                     {"ip_app_id", kToolAppId},
                                     {"ip_secret", kToolSecret},
                                     {"sign_prefix", kSignPrefix}};
  for (const auto& [key, value] : more) configuration.set(key, value);
  return configuration;
}

platform::Array PublisherSim::traces(const std::string& path) const {
  const std::string target =
      path.empty() ? "/_sim/traces" : "/_sim/traces?path=" + percentEncode(path);
  const platform::Value answer = parseAnswer(client().Get(target));
  const platform::Array* reports = answer["result"]["reports"].array();
  return reports ? *reports : platform::Array{};
}

std::vector<platform::Dictionary> PublisherSim::traceParams(const std::string& path) const {
  std::vector<platform::Dictionary> params;
  for (const platform::Value& report : traces(path)) {
    if (const platform::Dictionary* fields = report["params"].dictionary()) {
      params.push_back(*fields);
    }
  }
  return params;
}

std::vector<platform::Dictionary> PublisherSim::stepReports(int64_t step) const {
  std::vector<platform::Dictionary> reports;
  for (platform::Dictionary& report : traceParams(kStepReportPath)) {
    if (report["step"].integerValue() == step) reports.push_back(std::move(report));
  }
  return reports;
}

platform::Array PublisherSim::orders() const {
  platform::Array all;
  for (int64_t offset = 0;;) {
    const platform::Value answer =
        parseAnswer(client().Get("/_sim/orders?offset=" + std::to_string(offset)));
    const platform::Value& result = answer["result"];
    if (const platform::Array* list = result["orders"].array()) {
      all.insert(all.end(), list->begin(), list->end());
    }
    if (!result["next_offset"].isInteger()) return all;
    offset = result["next_offset"].integerValue();
  }
}
