// The customer-support kit stand-in's own contract: readiness, polling runs, its console
// lines and the records that keep the API key out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "kits/KitRecorder.h"
#include "kits/SupportKit.h"
#include "platform/base/SystemLog.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "tests/channels/ChannelsTestSupport.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestDevice.h"

namespace kits {
namespace {

using channelstest::Arrivals;

// The kit takes plain functions; they report into the case's lists.
Arrivals<std::thread::id>* g_ready = nullptr;
Arrivals<int>* g_firstCounts = nullptr;
Arrivals<int>* g_secondCounts = nullptr;
Arrivals<std::string>* g_links = nullptr;

void onReady() { g_ready->add(std::this_thread::get_id()); }
void onFirstCount(int count) { g_firstCounts->add(count); }
void onSecondCount(int count) { g_secondCounts->add(count); }
void onLink(const char* url) { g_links->add(url != nullptr ? url : "(none)"); }

class SupportKitTest : public ManualClockTest {
 protected:
  SupportKitTest() {
    g_ready = &ready_;
    g_firstCounts = &firstCounts_;
    g_secondCounts = &secondCounts_;
    resetProcessSingletons();
  }
  ~SupportKitTest() override {
    resetProcessSingletons();
    kit_.callbackThreadForTesting();
  }

  void startReady() {
    kit_.init("key", "help.example", "app");
    kit_.setOnInitializedCallback(onReady);  // after init: read when due
    ASSERT_TRUE(ready_.waitFor(1));
  }

  TestDevice testDevice_;
  SupportKit& kit_ = SupportKit::shared();
  Arrivals<std::thread::id> ready_;
  Arrivals<int> firstCounts_;
  Arrivals<int> secondCounts_;
};

TEST_F(SupportKitTest, ReadyFollowsAnInitWithEveryValueOnTheKitThread) {
  startReady();
  EXPECT_EQ(ready_.items().at(0), kit_.callbackThreadForTesting());
  EXPECT_NE(ready_.items().at(0), std::this_thread::get_id());
  EXPECT_EQ(KitRecorder::read("support", "init").back()["apiKey"], platform::Value("<hidden>"));
}

TEST_F(SupportKitTest, AnInitWithABlankValueIsRefusedWithALogLine) {
  platform::ScopedSystemLogCapture log;
  kit_.setOnInitializedCallback(onReady);
  kit_.init("key", " ", "app");
  kit_.callbackThreadForTesting();

  EXPECT_EQ(ready_.size(), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("not ready"), std::string::npos);
  EXPECT_EQ(KitRecorder::read("support", "init").back()["apiKey"], platform::Value("<hidden>"));
  kit_.startUnreadMessageCountPolling(onFirstCount);  // not ready: no polling
  kit_.callbackThreadForTesting();
  EXPECT_EQ(firstCounts_.size(), 0u);
}

TEST_F(SupportKitTest, ALaterPollingStartReplacesTheEarlierRun) {
  startReady();
  kit_.startUnreadMessageCountPolling(onFirstCount);
  ASSERT_TRUE(firstCounts_.waitFor(1));
  kit_.startUnreadMessageCountPolling(onSecondCount);
  ASSERT_TRUE(secondCounts_.waitFor(1));

  testDevice_.device().setSettingForTesting("supportUnreadCount", 4);
  clock_.advance(SupportKit::kUnreadPollSeconds);
  ASSERT_TRUE(secondCounts_.waitFor(2));
  kit_.callbackThreadForTesting();

  EXPECT_EQ(firstCounts_.items(), (std::vector<int>{0}));
  EXPECT_EQ(secondCounts_.items(), (std::vector<int>{0, 4}));
}

TEST_F(SupportKitTest, WritesItsOwnLinesOnlyWhileLoggingIsOn) {
  platform::ScopedSystemLogCapture log;
  startReady();
  kit_.updateSDKLanguage("en");
  const size_t linesWhileOn = log.lines().size();
  kit_.enableLogging(false);
  kit_.updateSDKLanguage("fr");

  EXPECT_EQ(linesWhileOn, 2u);  // "ready" and the language
  EXPECT_EQ(log.lines().size(), linesWhileOn);
}

TEST_F(SupportKitTest, AScreenBeforeAnyInitRaises) {
  EXPECT_THROW(kit_.show({"E1", "hi"}), std::logic_error);
  kit_.init(std::nullopt, std::nullopt, std::nullopt);  // started, even if never ready
  EXPECT_NO_THROW(kit_.show({"E1", "hi"}));
}

TEST_F(SupportKitTest, TheScreenGoesOverTheTopControllerUntilThePlayerTapsALink) {
  Arrivals<std::string> links;
  g_links = &links;
  TestApplication app;
  auto game = std::make_shared<platform::ViewController>();
  auto sheet = std::make_shared<platform::ViewController>();
  app.showWindow(game);
  game->present(sheet, false);
  testDevice_.device().setSettingForTesting(
      "supportLinkTap", platform::Dictionary{{"url", "https://help.example/event"}, {"after", 5}});
  startReady();
  kit_.setOnSpecificUrlClickedCallback(onLink);

  kit_.show({"E1", "hi"});
  app.runMainLoop();
  const std::vector<platform::ApplicationRecord> shown = app.records(platform::kRecordPresent);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].details["from"], platform::Value(sheet->description()));  // the top one
  EXPECT_EQ(shown[1].details["entranceId"], platform::Value("E1"));
  ASSERT_NE(sheet->presentedViewController(), nullptr);

  clock_.advance(4.9);
  app.runMainLoop();
  EXPECT_EQ(links.size(), 0u);
  clock_.advance(0.1);
  app.runMainLoop();
  ASSERT_TRUE(links.waitFor(1));
  EXPECT_EQ(links.items(), std::vector<std::string>{"https://help.example/event"});
  EXPECT_EQ(sheet->presentedViewController(), nullptr);  // the tap leaves the screen
  g_links = nullptr;
}

TEST_F(SupportKitTest, WithoutAWindowTheScreenIsNotShownAndALineSaysSo) {
  TestApplication app;
  startReady();
  platform::ScopedSystemLogCapture log;
  kit_.show({"E1", "hi"});
  app.runMainLoop();
  EXPECT_TRUE(app.records(platform::kRecordPresent).empty());
  const std::vector<std::string> lines = log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "SupportKit | no view controller to show the support screen from"),
            lines.end());
}

}  // namespace
}  // namespace kits
