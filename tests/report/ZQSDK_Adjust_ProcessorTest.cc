/*
 * Checks that the Adjust channel's start and event calls return without calling either block, and
 * that its ad id is empty.
 */
#include <gtest/gtest.h>

#include "sdk/channels/ZQSDK_Adjust_Processor.h"

namespace {

TEST(AdjustProcessorTest, NoOperationEverAnswers) {
  int answers = 0;
  // Both blocks add to one counter, so a single zero at the end rules out a success or failure
  // answer from each call.
  const ZQSDK_Adjust_Processor::SucBlock sucBlock = [&answers](const std::string&) { ++answers; };
  const ZQSDK_Adjust_Processor::FailBlock failBlock = [&answers](int64_t, const std::string&) {
    ++answers;
  };

  ZQSDK_Adjust_Processor::initThirdSDK(sucBlock, failBlock);
  ZQSDK_Adjust_Processor::eventReport_purchaseEvent("purchase", {{"price", 0.99}}, sucBlock,
                                                    failBlock);
  ZQSDK_Adjust_Processor::eventReport_customEvent("level_up", platform::Dictionary{{"level", 3}},
                                                  sucBlock, failBlock);

  EXPECT_EQ(answers, 0);
  EXPECT_EQ(ZQSDK_Adjust_Processor::getAdid(), "");
}

}  // namespace
