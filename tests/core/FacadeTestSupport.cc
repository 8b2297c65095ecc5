/*
 * Gives the facade tests a common start and ways to watch what follows. The fixture writes a
 * configuration into the device's bundle, resets the channel components, makes sure the facade
 * exists and only then points the server bases at the case's simulator. Its destructor clears the
 * handler, the log switch and the components, because these outlive a case. Results are watched
 * through output caught in a file, handler calls recorded under a mutex, and step reports read
 * back from the simulator while the main loop is pumped.
 */
#include "tests/core/FacadeTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kits/AttributionTracker.h"
#include "kits/ConsentInformation.h"
#include "kits/FirebaseApp.h"
#include "kits/PushService.h"
#include "kits/SupportKit.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/channels/ZQSDK_UMP_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"

namespace facadetest {

using platform::Dictionary;
using platform::Value;

Dictionary facadeConfiguration() {
  return {{"app_id", PublisherSim::kAppId},
          {"app_secret", PublisherSim::kAppSecret},
          {"ip_app_id", PublisherSim::kToolAppId},
          {"ip_secret", PublisherSim::kToolSecret},
          {"sign_prefix", PublisherSim::kSignPrefix},
          {"game_id", "g-7"},
          {"platform_id", "p-9"},
          {"jgpush_app_token", kPushAppKey},
          {"aihelp_apiKey", "support-api-key"},
          {"aihelp_domain", "sarvendel.help.test"},
          {"aihelp_appid", "support-app"}};
}

Dictionary serverTable(const std::string& serverBase) {
  return {{"main", Dictionary{{"loginUrl", serverBase},
                              {"payUrl", serverBase},
                              {"toolUrl", serverBase},
                              {"traceUrl", serverBase}}}};
}

MergedOutput::MergedOutput() : folder_(TestDevice::makeTemporaryFolder()) {
  // Text still buffered belongs to the old streams; without this flush it would end up in the
  // file.
  std::fflush(nullptr);
  savedStdout_ = dup(STDOUT_FILENO);
  savedStderr_ = dup(STDERR_FILENO);
  // Both streams become duplicates of this one descriptor and share its file position, so neither
  // overwrites the other. Close-on-exec is not passed on by dup2, so the standard streams stay
  // open across an exec.
  const int fd = open((folder_ + "/output.txt").c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

MergedOutput::~MergedOutput() {
  // Read before the streams are restored: text() flushes first, and that flush must still reach
  // the file.
  const std::string captured = text();
  dup2(savedStdout_, STDOUT_FILENO);
  dup2(savedStderr_, STDERR_FILENO);
  close(savedStdout_);
  close(savedStderr_);
  std::fwrite(captured.data(), 1, captured.size(), stdout);
  std::fflush(stdout);
  std::filesystem::remove_all(folder_);
}

std::string MergedOutput::text() const {
  std::fflush(nullptr);
  return fileContents(folder_ + "/output.txt");
}

ZQSDK_ResultHandler ResultMessages::handler() const {
  // The handler owns a share of the record, so it may still be called after this object is gone.
  return [shared = shared_](int64_t type, const Dictionary& message) {
    std::lock_guard lock(shared->mutex);
    shared->messages.push_back({type, message, std::this_thread::get_id()});
  };
}

std::vector<ResultMessages::Message> ResultMessages::all() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->messages;
}

std::optional<ResultMessages::Message> ResultMessages::waitFor(int64_t type) const {
  std::optional<Message> found;
  pumpUntil([&] {
    for (const Message& message : all()) {
      if (message.type == type) {
        found = message;
        return true;
      }
    }
    return false;
  });
  return found;
}

void resetChannelState() { resetProcessSingletons(); }

FacadeTest::FacadeTest(const Dictionary& extraConfiguration) {
  Dictionary configuration = facadeConfiguration();
  // Applied last, so an extra entry replaces a standard one with the same key.
  for (const auto& [key, value] : extraConfiguration) configuration.set(key, value);
  testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist", configuration);
  resetChannelState();
  // Made by the first case, whose start-up, with no server table, chose the built-in bases.
  ZQPublicSDK::singleton();
  ZQPhpHeartbeat& servers = ZQPhpHeartbeat::shareInstance();
  // The facade outlives the case but the simulator does not, so the bases are set anew for each
  // fixture.
  servers.setO_loginUrl(sim.baseUrl());
  servers.setO_payUrl(sim.baseUrl());
  servers.setO_toolUrl(sim.baseUrl());
  servers.setO_traceUrl(sim.baseUrl());
}

FacadeTest::~FacadeTest() {
  // A handler left in place could be called after the locals it refers to are gone.
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler({});
  ZQSDKInfoModel::singleton().setCanlog(false);
  resetChannelState();
}

void FacadeTest::setSetting(std::string key, Value value) {
  testDevice.device().setSettingForTesting(std::move(key), std::move(value));
}

std::vector<Dictionary> FacadeTest::stepReports(int64_t step, size_t atLeast) const {
  std::vector<Dictionary> found;
  pumpUntil([&] {
    // Each poll reads the whole list again; without clearing, one report seen in two polls would
    // count as two.
    found.clear();
    for (const Value& report : sim.traces(kStepPath)) {
      const Dictionary* params = report["params"].dictionary();
      if (params != nullptr && (*params)["step"].integerValue() == step) found.push_back(*params);
    }
    return found.size() >= atLeast;
  });
  // When the wait runs out, this holds the fewer reports found by the last poll.
  return found;
}

}  // namespace facadetest
