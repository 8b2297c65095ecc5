#include "tests/host/SarvendelAppRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/codec/Json.h"
#include "platform/codec/PropertyList.h"
#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kMessagePrefix[] = "CorvathSDK UnityLogMethod ";

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  if (!file) throw std::runtime_error("SarvendelAppRun: cannot write " + path);
}

platform::Dictionary serverSet(const std::string& base) {
  return platform::Dictionary{{"loginUrl", base}, {"payUrl", base}, {"toolUrl", base}, {"traceUrl", base}};
}

}  // namespace

PublisherSimOptions SarvendelAppRun::simOptions() {
  PublisherSimOptions options;
  platform::Array products;
  for (const char* size : {"60", "300", "980"}) {
    products.push_back(platform::Dictionary{{"pay_product_id", std::string("sarvendel.gems.") + size},
                                            {"product_id", std::string("gems_") + size}});
  }
  options.extraConfig.set("sim_products", std::move(products));
  options.extraConfig.set("sim_bundle_id", "com.sarvendel.game");
  options.extraConfig.set("tavrin_access_token", kPartnerToken);
  return options;
}

SarvendelAppRun::SarvendelAppRun(const PublisherSim* sim)
    : folder_(TestDevice::makeTemporaryFolder()),
      appPath_(folder_ + "/Sarvendel.app"),
      deviceFolder_(folder_ + "/device"),
      transcriptPath_(folder_ + "/transcript.log") {
  fs::copy(SARVENDEL_APP_DIR, appPath_, fs::copy_options::recursive);
  // Port 1 of the loopback refuses at once: without a simulator every request fails fast.
  const std::string base = sim != nullptr ? sim->baseUrl() : "http://127.0.0.1:1";
  platform::Dictionary config{
      {"app_id", PublisherSim::kAppId},         {"app_secret", PublisherSim::kAppSecret},
      {"ip_app_id", PublisherSim::kToolAppId},  {"ip_secret", PublisherSim::kToolSecret},
      {"sign_prefix", PublisherSim::kSignPrefix}, {"game_id", "1"},
      {"platform_id", "1"},                     {"zq_channel_name", "vn"},
      {"jgpush_app_token", "test-push-key"},
      {"HttpUrl", platform::Dictionary{{"sim", serverSet(base)}}},
      {"tavrin_web_origin", base},              {"tavrin_access_token", kPartnerToken},
  };
  if (!platform::plist::writeFile(appPath_ + "/ZQResource.bundle/config/ZQPublicSDKConfig.plist", config,
                                  platform::plist::Format::kXml)) {
    throw std::runtime_error("SarvendelAppRun: cannot write the configuration");
  }
  fs::create_directories(deviceFolder_);
  platform::Dictionary settings;
  if (sim != nullptr) settings.set("appStoreKey", sim->storeKey());
  if (!platform::plist::writeFile(deviceFolder_ + "/device.plist", settings, platform::plist::Format::kXml)) {
    throw std::runtime_error("SarvendelAppRun: cannot write the device settings");
  }
}

SarvendelAppRun::~SarvendelAppRun() {
  for (const pid_t child : children_) {
    if (::kill(child, SIGKILL) == 0) ::waitpid(child, nullptr, 0);
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void SarvendelAppRun::setConfiguration(const std::string& key, const platform::Value& value) const {
  const std::string path = appPath_ + "/ZQResource.bundle/config/ZQPublicSDKConfig.plist";
  platform::Value config = platform::plist::readFile(path);
  if (!config.isDictionary()) throw std::runtime_error("SarvendelAppRun: cannot read the configuration");
  config.dictionary()->set(key, value);
  if (!platform::plist::writeFile(path, config, platform::plist::Format::kXml)) {
    throw std::runtime_error("SarvendelAppRun: cannot write the configuration");
  }
}

void SarvendelAppRun::setDeviceSetting(const std::string& key, const platform::Value& value) const {
  const std::string path = deviceFolder_ + "/device.plist";
  platform::Value settings = platform::plist::readFile(path);
  if (!settings.isDictionary()) settings = platform::Dictionary();
  settings.dictionary()->set(key, value);
  if (!platform::plist::writeFile(path, settings, platform::plist::Format::kXml)) {
    throw std::runtime_error("SarvendelAppRun: cannot write the device settings");
  }
}

std::string SarvendelAppRun::writeScript(const std::string& name, const std::string& text) const {
  const std::string path = folder_ + "/" + name;
  writeFile(path, text);
  return path;
}

pid_t SarvendelAppRun::spawn(const std::vector<std::string>& arguments, const std::string& input,
                             const std::string& outPath, const std::string& errPath) const {
  const std::string inputPath = folder_ + "/stdin.txt";
  writeFile(inputPath, input);
  std::vector<std::string> texts{appPath_ + "/Sarvendel"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = -1;
  const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("SarvendelAppRun: cannot start the app");
  children_.push_back(child);
  return child;
}

AppRunResult SarvendelAppRun::wait(pid_t child, double boundSeconds) {
  AppRunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // waiting for a child, not for time
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

AppRunResult SarvendelAppRun::run(const std::vector<std::string>& arguments, double boundSeconds,
                                  const std::string& input) const {
  const std::string outPath = folder_ + "/app.out", errPath = folder_ + "/app.err";
  const pid_t child = spawn(arguments, input, outPath, errPath);
  AppRunResult result = wait(child, boundSeconds);
  std::erase(children_, child);
  result.out = fileContents(outPath);
  result.err = fileContents(errPath);
  return result;
}

AppRunResult SarvendelAppRun::play(const std::string& script, double boundSeconds) const {
  return run({"--device", deviceFolder_, "--game-script", script, "--transcript", transcriptPath_}, boundSeconds);
}

pid_t SarvendelAppRun::start(const std::string& script) const {
  return spawn({"--device", deviceFolder_, "--game-script", script, "--transcript", transcriptPath_}, "",
               folder_ + "/app.out", folder_ + "/app.err");
}

std::vector<std::string> SarvendelAppRun::transcript() const {
  std::vector<std::string> lines;
  std::istringstream text(fileContents(transcriptPath_));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

bool SarvendelAppRun::waitForTranscript(pid_t child, const std::string& part, double boundSeconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& line : transcript()) {
      if (line.find(part) != std::string::npos) return true;
    }
    if (::waitpid(child, nullptr, WNOHANG) == child) {
      std::erase(children_, child);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // watching the child's output
  }
  return false;
}

std::vector<platform::Value> SarvendelAppRun::messages() const {
  std::vector<platform::Value> messages;
  for (const std::string& line : transcript()) {
    if (line.starts_with(kMessagePrefix)) messages.push_back(platform::json::parse(line.substr(sizeof kMessagePrefix - 1)));
  }
  return messages;
}

std::string SarvendelAppRun::sdkLog() const {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(deviceFolder_ + "/Documents/zq_log", ignored)) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  std::string log;
  for (const std::string& file : files) log += fileContents(file);
  return log;
}
