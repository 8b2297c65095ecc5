// The customer-support component against the support kit stand-in: start-up, the ready
// message through the facade, the unread count and tapped links reaching their receivers on
// the kit's thread, user information, screens and language.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kits/KitRecorder.h"
#include "kits/SupportKit.h"
#include "platform/base/Value.h"
#include "sdk/channels/ZQAIHelpBiz.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "tests/channels/ChannelsTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using channelstest::Arrivals;
using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr char kApiKey[] = "support-api-key-0123456789";

Dictionary supportConfiguration() {
  return {{"aihelp_apiKey", kApiKey},
          {"aihelp_domain", "sarvendel.help.example"},
          {"aihelp_appid", "sarvendel_app_id"}};
}

struct Delivery {
  Dictionary message;
  int64_t type = 0;
  std::thread::id thread;
};

class RecordingDelegate : public ZQPublicSDKDelegate {
 public:
  void receivedMessage(const Dictionary& message, int64_t type) override {
    messages.add({message, type, std::this_thread::get_id()});
  }
  Arrivals<Delivery> messages;
};

kits::SupportKit& kit() { return kits::SupportKit::shared(); }
ZQAIHelpBiz& biz() { return ZQAIHelpBiz::ShareInstance(); }

Dictionary wrapped(Dictionary result) { return {{"result", std::move(result)}}; }

class ZQAIHelpBizTest : public ManualClockTest {
 protected:
  explicit ZQAIHelpBizTest(const Dictionary& configuration = supportConfiguration()) {
    testDevice_.writeSdkConfiguration(configuration);
    resetProcessSingletons();
    ZQPublicSDK::singleton().setDelegate(delegate_);
    biz().setO_AIHelpUnreadMsgBlock([this](const Dictionary& result) {
      unread_.add({result, 2001, std::this_thread::get_id()});
    });
    biz().setO_AIHelpSpecificUrlBlock([this](const Dictionary& result) {
      links_.add({result, 2002, std::this_thread::get_id()});
    });
  }
  ~ZQAIHelpBizTest() override {
    biz().setO_AIHelpUnreadMsgBlock({});
    biz().setO_AIHelpSpecificUrlBlock({});
    ZQPublicSDK::singleton().setDelegate(nullptr);
    resetProcessSingletons();
    kit().callbackThreadForTesting();  // no callback of this case is still running
    ZQSDKInfoModel::singleton().setCanlog(false);
  }

  // Starts support and waits until it is ready and polling.
  void startAndWaitUntilPolling() {
    biz().initAIHelp();
    ASSERT_TRUE(delegate_->messages.waitFor(1));
    ASSERT_TRUE(unread_.waitFor(1));
  }

  static Dictionary lastRecord(const char* call) {
    const std::vector<Dictionary> records = kits::KitRecorder::read("support", call);
    return records.empty() ? Dictionary{} : records.back();
  }

  TestDevice testDevice_;
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  Arrivals<Delivery> unread_;
  Arrivals<Delivery> links_;
};

TEST_F(ZQAIHelpBizTest, StartsTheKitWithTheConfiguredKeysAndItsLoggingOff) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture log;
  startAndWaitUntilPolling();

  const Dictionary init = lastRecord("init");
  EXPECT_EQ(init["apiKey"], Value("<hidden>"));
  EXPECT_EQ(init["domain"], Value("sarvendel.help.example"));
  EXPECT_EQ(init["appId"], Value("sarvendel_app_id"));
  EXPECT_EQ(init["ready"], Value(true));
  EXPECT_EQ(lastRecord("enableLogging")["enabled"], Value(false));
  EXPECT_TRUE(log.contains("AIHelp Version-->4.3.2"));
  EXPECT_FALSE(log.contains(kApiKey));

  // The kit may say it is ready before its logging is switched off (it answers on its own
  // thread); from then on its own lines stay off.
  LogCapture later;
  clock_.advance(kits::SupportKit::kUnreadPollSeconds);
  ASSERT_TRUE(unread_.waitFor(2));
  EXPECT_FALSE(later.contains("SupportKit |"));
}

TEST_F(ZQAIHelpBizTest, ReadyGoesThroughTheFacadeAndEveryPollReachesTheUnreadReceiver) {
  startAndWaitUntilPolling();
  const std::thread::id kitThread = kit().callbackThreadForTesting();

  const Delivery ready = delegate_->messages.items().at(0);
  EXPECT_EQ(ready.type, 2000);
  EXPECT_EQ(ready.message, Dictionary{});
  EXPECT_EQ(ready.thread, kitThread);

  testDevice_.device().setSettingForTesting("supportUnreadCount", 7);
  clock_.advance(kits::SupportKit::kUnreadPollSeconds);
  ASSERT_TRUE(unread_.waitFor(2));
  testDevice_.device().setSettingForTesting("supportUnreadCount", 0);
  clock_.advance(kits::SupportKit::kUnreadPollSeconds);
  ASSERT_TRUE(unread_.waitFor(3));

  const std::vector<Delivery> counts = unread_.items();
  EXPECT_EQ(counts[0].message, wrapped({{"unreadCount", "0"}}));
  EXPECT_EQ(counts[1].message, wrapped({{"unreadCount", "7"}}));
  EXPECT_EQ(counts[2].message, wrapped({{"unreadCount", "0"}}));
  for (const Delivery& count : counts) EXPECT_EQ(count.thread, kitThread);
  EXPECT_EQ(delegate_->messages.size(), 1u);
}

TEST_F(ZQAIHelpBizTest, TappedLinksReachTheLinkReceiverOnTheKitThread) {
  startAndWaitUntilPolling();

  ASSERT_TRUE(kit().clickSpecificUrlForTesting("https://help.example/faq?id=3"));
  ASSERT_TRUE(kit().clickSpecificUrlForTesting(std::nullopt));
  ASSERT_TRUE(links_.waitFor(2));

  const std::vector<Delivery> links = links_.items();
  EXPECT_EQ(links[0].message, wrapped({{"specificUrl", "https://help.example/faq?id=3"}}));
  EXPECT_EQ(links[1].message, wrapped({{"specificUrl", ""}}));
  EXPECT_EQ(links[0].thread, kit().callbackThreadForTesting());
}

TEST_F(ZQAIHelpBizTest, UnsetReceiversDropWhatTheKitReports) {
  biz().setO_AIHelpUnreadMsgBlock({});
  biz().setO_AIHelpSpecificUrlBlock({});
  biz().initAIHelp();
  ASSERT_TRUE(delegate_->messages.waitFor(1));
  kit().callbackThreadForTesting();  // the first poll has run
  kit().clickSpecificUrlForTesting("https://help.example/");
  kit().callbackThreadForTesting();

  EXPECT_EQ(unread_.size(), 0u);
  EXPECT_EQ(links_.size(), 0u);
}

TEST_F(ZQAIHelpBizTest, EveryStartStartsTheKitAgain) {
  startAndWaitUntilPolling();
  biz().initAIHelp();
  ASSERT_TRUE(delegate_->messages.waitFor(2));

  EXPECT_EQ(kits::KitRecorder::read("support", "init").size(), 2u);
  EXPECT_EQ(delegate_->messages.items().at(1).type, 2000);
}

TEST_F(ZQAIHelpBizTest, UserInformationSplitsTheTagTextAtEveryComma) {
  const struct {
    const char* name;
    Value tags;
    Value expected;  // absent: no tags set
  } cases[] = {
      {"two", "vip,whale", Array{"vip", "whale"}},
      {"empty piece kept", "a,,b", Array{"a", "", "b"}},
      {"blank after comma kept", "a, b", Array{"a", " b"}},
      {"only a comma", ",", Array{"", ""}},
      {"blank text", "  \t", Value()},
      {"empty text", "", Value()},
      {"absent", Value(), Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    biz().setAIHelpUserName("Aria", "u-100", "s-7", c.tags);  // before any start: at once
    const Dictionary record = lastRecord("updateUserInfo");
    EXPECT_EQ(record["userName"], Value("Aria"));
    EXPECT_EQ(record["userId"], Value("u-100"));
    EXPECT_EQ(record["serverId"], Value("s-7"));
    EXPECT_EQ(record["tags"], c.expected);
  }
}

TEST_F(ZQAIHelpBizTest, NumbersReachTheKitAsTextAndNoneAsEmptyText) {
  biz().setAIHelpUserName(Value(), 12345, 7.5, "t");
  const Dictionary record = lastRecord("updateUserInfo");
  EXPECT_EQ(record["userName"], Value(""));
  EXPECT_EQ(record["userId"], Value("12345"));
  EXPECT_EQ(record["serverId"], Value("7.5"));
}

TEST_F(ZQAIHelpBizTest, TheScreenOpensOnceStartedAndWhatTheKitRaisesIsLogged) {
  ZQSDKInfoModel::singleton().setCanlog(true);
  LogCapture log;
  ZQAIHelpBiz::showRPAWithEntranceId("E1", "hello");
  EXPECT_TRUE(log.contains("showRPAWithEntranceId error-->SupportKit: show() before init()"));
  EXPECT_TRUE(kits::KitRecorder::read("support", "show").empty());

  biz().initAIHelp();
  ZQAIHelpBiz::showRPAWithEntranceId("E1", "欢迎");
  const Dictionary show = lastRecord("show");
  EXPECT_EQ(show["entranceId"], Value("E1"));
  EXPECT_EQ(show["welcomeMessage"], Value("欢迎"));
}

TEST_F(ZQAIHelpBizTest, TheLanguageGoesToTheKitUnchanged) {
  biz().setAIHelpLanguage("zh-Hans");
  EXPECT_EQ(lastRecord("updateSDKLanguage")["language"], Value("zh-Hans"));
}

class ZQAIHelpBizMissingKeyTest : public ZQAIHelpBizTest {
 protected:
  ZQAIHelpBizMissingKeyTest()
      : ZQAIHelpBizTest({{"aihelp_apiKey", kApiKey}, {"aihelp_appid", "sarvendel_app_id"}}) {}
};

TEST_F(ZQAIHelpBizMissingKeyTest, AMissingKeyStartsTheKitWithNoneAndItNeverGetsReady) {
  biz().initAIHelp();
  kit().callbackThreadForTesting();

  const Dictionary init = lastRecord("init");
  EXPECT_EQ(init["domain"], Value(""));
  EXPECT_EQ(init["ready"], Value(false));
  EXPECT_EQ(delegate_->messages.size(), 0u);
  EXPECT_EQ(unread_.size(), 0u);
}

}  // namespace
