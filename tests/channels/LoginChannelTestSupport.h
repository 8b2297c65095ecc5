#pragma once
// What the tests of the sign-in channels share: a fresh device whose configuration carries the
// VK and Twitter keys, the channels and their kits as in a fresh process, and a recorder of
// the blocks' answers.
// Not thread-safe: use it on the test thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace channeltest {

// The answers a channel gave through its two blocks.
struct Answers {
  std::vector<platform::Value> successes;
  std::vector<std::pair<int64_t, std::string>> failures;

  size_t count() const { return successes.size() + failures.size(); }
  std::function<void(const std::string&)> sucBlock() {
    return [this](const std::string& text) { successes.emplace_back(text); };
  }
  std::function<void(const platform::Dictionary&)> dictionaryBlock() {
    return [this](const platform::Dictionary& value) { successes.emplace_back(value); };
  }
  std::function<void(int64_t, const std::string&)> failBlock() {
    return [this](int64_t code, const std::string& text) { failures.emplace_back(code, text); };
  }
  bool waitFor(size_t n = 1) const {
    return pumpUntil([&] { return count() >= n; });
  }
};

class LoginChannelTest : public ::testing::Test {
 protected:
  explicit LoginChannelTest(const platform::Dictionary& configuration = {
                                {"vkAppId", "5550001"},
                                {"twitter_app_id", "tw-consumer-key"},
                                {"twitter_app_secret", "tw-consumer-secret"}}) {
    testDevice.writeSdkConfiguration(configuration);
    platform::MainLoop::main().bindToCurrentThread();
    resetProcessSingletons();
  }
  ~LoginChannelTest() override {
    ZQSDKInfoModel::singleton().setCanlog(false);
    resetProcessSingletons();
    platform::MainLoop::main().discardPendingForTesting();
  }

  platform::Device& device() { return testDevice.device(); }

  TestDevice testDevice;
};

}  // namespace channeltest
