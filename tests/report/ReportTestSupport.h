#pragma once
// What the report tests share: a device whose configuration signs for the publisher simulator,
// the trace base pointed at it and trace bodies as the server received them (PublisherSimTest),
// with the report caches and kits as in a fresh process.
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include "platform/base/Value.h"
#include "tests/support/PublisherSimTest.h"

namespace reporttest {

inline constexpr char kGameStepPath[] = "/api/game_trace/step_report";
inline constexpr char kGameErrorPath[] = "/api/game_trace/err_report";
inline constexpr char kAdCashPath[] = "/api/game_trace/ad_cash";
inline constexpr char kActivationPath[] = "/api/game_trace/activate_report";
inline constexpr char kFirstActiveKey[] = "firstActive_20211025";

// The configuration of the tests' app: the simulator's signing credentials and report settings.
platform::Dictionary baseConfiguration();

class ReportTest : public PublisherSimTest {
 protected:
  // `configuration` is written to the app's configuration file.
  explicit ReportTest(const platform::Dictionary& configuration = baseConfiguration());
  ~ReportTest() override;

  static void resetProcessState();
};

}  // namespace reporttest
