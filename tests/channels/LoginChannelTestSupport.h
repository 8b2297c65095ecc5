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

#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/LineLogin.h"
#include "kits/TwitterKit.h"
#include "kits/VKSdk.h"
#include "platform/MainLoop.h"
#include "platform/Value.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Line_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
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

inline void resetChannels() {
  ZQSDK_Facebook_Processor::resetForTesting();
  ZQSDK_VK_Processor::resetForTesting();
  ZQSDK_Twitter_Processor::resetForTesting();
  ZQSDK_Line_Processor::resetForTesting();
  kits::FacebookKit::shared().resetForTesting();
  kits::FacebookAppEvents::shared().resetForTesting();
  kits::VKSdk::shared().resetForTesting();
  kits::TwitterKit::shared().resetForTesting();
  kits::LineLogin::shared().resetForTesting();
}

class LoginChannelTest : public ::testing::Test {
 protected:
  explicit LoginChannelTest(const platform::Dictionary& configuration = {
                                {"vkAppId", "5550001"},
                                {"twitter_app_id", "tw-consumer-key"},
                                {"twitter_app_secret", "tw-consumer-secret"}}) {
    testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist",
                                configuration);
    platform::MainLoop::main().bindToCurrentThread();
    resetChannels();
  }
  ~LoginChannelTest() override {
    ZQSDKInfoModel::singleton().setCanlog(false);
    resetChannels();
    platform::MainLoop::main().discardPendingForTesting();
  }

  platform::Device& device() { return testDevice.device(); }

  TestDevice testDevice;
};

}  // namespace channeltest
