#pragma once
// Runs the built Sarvendel app as a child process for end-to-end tests: a copy of the app bundle
// in a temporary folder whose configuration points at a publisher simulator (or at a closed
// local port without one), a device folder that survives between runs (the same phone launched
// again), and the run's transcript.
//
//   PublisherSim sim(SarvendelAppRun::simOptions());
//   SarvendelAppRun app(&sim);
//   AppRunResult result = app.play(app.writeScript("s.jsonl", "{\"call\": \"f_login\"}\n"));
//   EXPECT_EQ(result.status, 0);
//   for (const platform::Value& message : app.messages()) ...
//
// Destroying it removes the folder (and kills a child still running). Not thread-safe.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "tests/support/PublisherSim.h"

struct AppRunResult {
  int status = -1;  // exit status; 128 + signal when a signal ended it
  std::string out;  // what the app wrote to its standard output and error before the SDK
  std::string err;  // moved them to its log file
};

class SarvendelAppRun {
 public:
  // The regional partner's API token; the app's partner origin is the simulator's.
  static constexpr const char* kPartnerToken = "PartnerToken0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";

  // The simulator's products as the device's App Store sells them, the app's bundle id and the
  // partner's token.
  static PublisherSimOptions simOptions();

  explicit SarvendelAppRun(const PublisherSim* sim);
  ~SarvendelAppRun();
  SarvendelAppRun(const SarvendelAppRun&) = delete;
  SarvendelAppRun& operator=(const SarvendelAppRun&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& appPath() const { return appPath_; }
  const std::string& deviceFolder() const { return deviceFolder_; }
  const std::string& transcriptPath() const { return transcriptPath_; }

  // Sets one entry of the app copy's configuration, for the launches that follow.
  void setConfiguration(const std::string& key, const platform::Value& value) const;
  // Changes one setting of the device (device.plist), for the launches that follow.
  void setDeviceSetting(const std::string& key, const platform::Value& value) const;
  // Writes a file in the run's folder; returns its path.
  std::string writeScript(const std::string& name, const std::string& text) const;

  // Runs the app with `arguments` (the program name is added) until it ends, killing it after
  // `boundSeconds`; `input` is its standard input.
  AppRunResult run(const std::vector<std::string>& arguments, double boundSeconds = 90,
                   const std::string& input = "") const;
  // Runs `script` on this run's device, writing the transcript (made anew).
  AppRunResult play(const std::string& script, double boundSeconds = 90) const;

  // Starts the app with `script` and returns at once; finish with kill() or wait().
  pid_t start(const std::string& script) const;
  static AppRunResult wait(pid_t child, double boundSeconds);

  std::vector<std::string> transcript() const;
  // Waits until a transcript line contains `part` (true) or the child ended or `boundSeconds`
  // passed (false).
  bool waitForTranscript(pid_t child, const std::string& part, double boundSeconds) const;
  // The messages of the transcript, parsed.
  std::vector<platform::Value> messages() const;
  // The SDK's log files of the device, in order.
  std::string sdkLog() const;

 private:
  pid_t spawn(const std::vector<std::string>& arguments, const std::string& input, const std::string& outPath,
              const std::string& errPath) const;

  std::string folder_;
  std::string appPath_;
  std::string deviceFolder_;
  std::string transcriptPath_;
  mutable std::vector<pid_t> children_;
};
