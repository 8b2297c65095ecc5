#pragma once
// What the facade tests share: a fresh device, app and publisher simulator on the manual clock
// with a configuration whose one server set is the simulator; the push, notification, consent
// and support components and kits as in a fresh process; recorders for completion handlers and
// for the result handler, which may be called on any thread; and a way to run a case in a
// process of its own, where the facade does not exist yet and its start-up can be watched.
// Not thread-safe, except for the recorders: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Value.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/support/HandlerCalls.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace facadetest {

inline constexpr char kStepPath[] = "/api/game_trace/sdk_step_report";
inline constexpr char kPushAppKey[] = "push-app-key";

// The configuration of the tests' app: the simulator's credentials and the push and support
// keys. Without a server table, so that no server selection replaces the bases a case sets.
platform::Dictionary facadeConfiguration();
// A server table ("HttpUrl") of one set with `serverBase` as the base of every server kind.
platform::Dictionary serverTable(const std::string& serverBase);

// Standard output and standard error, both into one file while it exists, so that the order of
// SDK log lines and system log lines shows; handed on to standard output at the end.
class MergedOutput {
 public:
  MergedOutput();
  ~MergedOutput();
  MergedOutput(const MergedOutput&) = delete;
  MergedOutput& operator=(const MergedOutput&) = delete;

  std::string text() const;

 private:
  std::string folder_;
  int savedStdout_ = -1;
  int savedStderr_ = -1;
};

// The calls of a result handler, from whichever thread they come.
class ResultMessages {
 public:
  struct Message {
    int64_t type = 0;
    platform::Dictionary message;
    std::thread::id thread;
  };

  ZQSDK_ResultHandler handler() const;
  std::vector<Message> all() const;
  // Pumps the main loop until a message of `type` has come (5 s bound); the first of them.
  std::optional<Message> waitFor(int64_t type) const;

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<Message> messages;  // guarded by mutex
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// Resets the push, notification, consent and support components and their kits, as in a fresh
// process (the facade itself stays).
void resetChannelState();

// The process's facade, made at the latest by the fixture, with every server base pointed at
// this case's simulator.
class FacadeTest : public ManualClockTest {
 protected:
  explicit FacadeTest(const platform::Dictionary& extraConfiguration = {});
  ~FacadeTest() override;

  ZQPublicSDK& sdk() { return ZQPublicSDK::singleton(); }
  void setSetting(std::string key, platform::Value value);
  // The SDK step reports of `step` the simulator has, once there are `atLeast` (5 s bound).
  std::vector<platform::Dictionary> stepReports(int64_t step, size_t atLeast = 1) const;

  TestDevice testDevice;
  TestApplication app;
  PublisherSim sim;
};

}  // namespace facadetest
