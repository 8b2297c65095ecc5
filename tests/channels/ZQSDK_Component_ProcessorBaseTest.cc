#include "sdk/channels/ZQSDK_Component_ProcessorBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZQSDK_Component_ProcessorBaseTest, InitThirdSDKAnswersSuccessWithTheBaseText) {
  std::vector<std::string> successes;
  int failures = 0;
  ZQSDK_Component_ProcessorBase::initThirdSDK(
      [&](const std::string& message) { successes.push_back(message); },
      [&](int64_t, const std::string&) { ++failures; });
  EXPECT_EQ(successes, (std::vector<std::string>{"你调用的是基类初始化方法"}));
  EXPECT_EQ(failures, 0);

  ZQSDK_Component_ProcessorBase::initThirdSDK({}, [&](int64_t, const std::string&) { ++failures; });
  EXPECT_EQ(failures, 0);
}

}  // namespace
