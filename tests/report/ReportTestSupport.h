#pragma once
// What the report tests share: a device whose configuration signs for the publisher simulator,
// the trace base pointed at it, the report caches and kits as in a fresh process, and ways to
// read what left the device (trace bodies as the server received them, kit records, SDK log).
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/TestDevice.h"

namespace reporttest {

inline constexpr char kStepPath[] = "/api/game_trace/sdk_step_report";
inline constexpr char kGameStepPath[] = "/api/game_trace/step_report";
inline constexpr char kGameErrorPath[] = "/api/game_trace/err_report";
inline constexpr char kAdCashPath[] = "/api/game_trace/ad_cash";
inline constexpr char kActivationPath[] = "/api/game_trace/activate_report";
inline constexpr char kFirstActiveKey[] = "firstActive_20211025";

// The configuration of the tests' app: the simulator's signing credentials and report settings.
platform::Dictionary baseConfiguration();

// Standard output, written to a file while it exists, so that a test can read the SDK's log
// lines as they come; handed on to the real standard output at the end.
class StdoutRecorder {
 public:
  StdoutRecorder();
  ~StdoutRecorder();
  StdoutRecorder(const StdoutRecorder&) = delete;
  StdoutRecorder& operator=(const StdoutRecorder&) = delete;

  std::string text() const;
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  std::string path_;
  int savedStdout_ = -1;
};

class ReportTest : public ::testing::Test {
 protected:
  // `configuration` is written to the app's configuration file.
  explicit ReportTest(const platform::Dictionary& configuration = baseConfiguration());
  ~ReportTest() override;

  // The parameters of every report that reached `path` (less the login token and signature,
  // which the server does not keep), oldest first, once there are at least `count`.
  std::vector<platform::Dictionary> received(const std::string& path, size_t count) const;
  // The SDK step report of `step`, once it has arrived; empty when it does not come.
  platform::Dictionary receivedStep(int64_t step) const;

  static void resetProcessState();

  TestDevice testDevice;
  PublisherSim sim;
};

}  // namespace reporttest
