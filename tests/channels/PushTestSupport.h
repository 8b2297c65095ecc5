#pragma once
// What the push, local-notification and consent tests share: a fresh device and application on
// the manual clock with the SDK's push components, their kits and the analytics caches as in a
// fresh process; a capture of the SDK's log lines; and a way to wait for a kit's serial queue.
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace pushtest {

// The SDK's log lines (standard output, with SDK logging on while it exists).
class SdkLog {
 public:
  SdkLog();
  ~SdkLog();

  std::string text() const { return output_.text(); }
  bool contains(const std::string& part) const { return output_.contains(part); }
  // Pumps the main loop until `part` has been logged.
  bool waitFor(const std::string& part) const;

 private:
  StdoutCapture output_;
};

// The answers of an operation's success and failure blocks, from whichever thread they come.
class Answers {
 public:
  struct Answer {
    bool success = false;
    int64_t code = 0;  // failures only
    std::string text;
    std::thread::id thread;
  };

  std::function<void(const std::string&)> sucBlock();
  std::function<void(int64_t, const std::string&)> failBlock();
  // Pumps the main loop until `n` answers have come; false when they do not.
  bool waitFor(size_t n = 1) const;
  std::vector<Answer> all() const;
  // The only answer; a test failure unless exactly one came.
  Answer only() const;

 private:
  void add(Answer answer);

  mutable std::mutex mutex_;
  std::vector<Answer> answers_;  // guarded by mutex_
};

// Returns once the centre's queue has run everything queued on it before the call.
void drain(platform::UserNotificationCenter& center);

class PushTest : public ManualClockTest {
 protected:
  // `configuration` is written to the app's configuration file.
  explicit PushTest(const platform::Dictionary& configuration = {});
  ~PushTest() override;

  platform::Device& device() { return testDevice.device(); }
  void setSetting(std::string key, platform::Value value) {
    device().setSettingForTesting(std::move(key), std::move(value));
  }
  platform::UserNotificationCenter& center() { return platform::UserNotificationCenter::current(); }

  static void resetProcessState();

  TestDevice testDevice;
  TestApplication app;
};

}  // namespace pushtest
