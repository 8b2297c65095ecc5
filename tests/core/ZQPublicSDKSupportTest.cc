// The facade's customer-support, regional-partner and sharing operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/KitRecorder.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "sdk/channels/ZQSDK_Tavrin_Processor.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/core/FacadeTestSupport.h"
#include "tests/support/FreshProcess.h"

namespace facadetest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class SupportOperationsTest : public FacadeTest {};

// Each facade call is checked by what the kit recorded, so the conversions on the way are covered
// as well: the server id 12 arrives as the text "12", and the tags "vip,whale" arrive split at the
// comma as an array of two.
TEST_F(SupportOperationsTest, SupportOperationsReachTheSupportKit) {
  sdk().initAIHelp();
  sdk().setAIHelpUserName(Value("玩家一"), Value("u-7"), Value(12), Value("vip,whale"));
  sdk().setAIHelpLanguage(Value("ja"));
  ZQPublicSDK::showAIHelpRPAWithEntranceId(Value("E-1"), Value("你好"));

  struct Case {
    const char* call;
    Dictionary expected;
  };
  // The record shows a marker in place of the API key, so this case does not tell which key was
  // passed.
  const Case cases[] = {
      {"init",
       {{"apiKey", "<hidden>"}, {"domain", "sarvendel.help.test"}, {"appId", "support-app"}}},
      {"updateUserInfo",
       {{"userId", "u-7"},
        {"userName", "玩家一"},
        {"serverId", "12"},
        {"tags", Array{"vip", "whale"}}}},
      {"updateSDKLanguage", {{"language", "ja"}}},
      {"show", {{"entranceId", "E-1"}, {"welcomeMessage", "你好"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::vector<Dictionary> records = kits::KitRecorder::read("support", c.call);
    // One record per call: an operation forwarded twice fails here.
    ASSERT_EQ(records.size(), 1u);
    // Only the listed keys are compared; a record may hold others.
    for (const auto& [key, value] : c.expected) EXPECT_EQ(records[0][key], value) << key;
  }
}

// Absent arguments are not rejected by the facade. They go on to the partner component, which
// answers with its parameter error and gives the absent account id back as an empty text.
TEST_F(SupportOperationsTest, APartnerCheckWithAbsentTextsIsAnsweredByThePartnerComponent) {
  HandlerCalls calls;
  sdk().tavrinRealNameWithAccountId(Value(), Value(), Value(), Value(), Value(), calls.handler());
  // The partner component answers on the main queue, never during the call.
  EXPECT_TRUE(calls.calls().empty());
  ASSERT_TRUE(calls.waitFor());
  EXPECT_FALSE(calls.only().success);
  EXPECT_EQ(calls.only().result["code"].integerValue(), ZQSDK_Tavrin_Processor::kErrorParams);
  EXPECT_EQ(calls.only().result["accountId"], Value(""));
}

// The component logs a complaint about the app id when it is made, so counting that text counts
// how often it was made. A process of its own is needed because a component made by an earlier
// test would still be there.
TEST(ZQPublicSDKShare, TheFirstShareMakesTheShareComponentAndLaterSharesKeepIt) {
  inFreshProcess([] {
    platform::ManualClock clock;
    platform::ScopedClockOverride clockOverride(clock);
    platform::MainLoop::main().bindToCurrentThread();
    TestDevice testDevice;  // its Info.plist has no Facebook app id, which the component logs
    testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist",
                                facadeConfiguration());
    ZQPublicSDK::singleton();
    // The complaint goes through the SDK log, so logging has to be on before the first share.
    ZQPublicSDK::setSDKLog(true);

    auto madeCount = [](const MergedOutput& output) {
      const std::string text = output.text();
      size_t count = 0;
      // Searches on from one past the last hit, so each occurrence is counted once.
      for (size_t at = text.find("FacebookAppID 不正确"); at != std::string::npos;
           at = text.find("FacebookAppID 不正确", at + 1)) {
        ++count;
      }
      return count;
    };
    MergedOutput output;
    EXPECT_EQ(madeCount(output), 0u);
    HandlerCalls calls;
    // Type 9 shares nothing, so no dialog is needed.
    ZQPublicSDK::singleton().shareWithMsgType(9, Value("{\"chanle\":0}"), calls.handler());
    // The count rises with this call, which shows that the component was not already made along
    // with the facade.
    EXPECT_EQ(madeCount(output), 1u);
    ZQPublicSDK::singleton().shareWithMsgType(9, Value("{\"chanle\":0}"), calls.handler());
    EXPECT_EQ(madeCount(output), 1u);
    ZQPublicSDK::setSDKLog(false);
    // Neither share has called the handler by the time both calls have returned.
    EXPECT_TRUE(calls.calls().empty());
  });
}

}  // namespace
}  // namespace facadetest
