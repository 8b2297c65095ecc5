// The device's script of the pages a web view loads: each step is posted once, from the page,
// when its time has come, and only while that page is still shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/UserContentController.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/RecordingScriptMessageHandler.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

class WebPageScriptTest : public ManualClockTest {
 protected:
  WebPageScriptTest() {
    testDevice_.device().setSettingForTesting(
        "webPageScript",
        Array{Dictionary{{"after", 2}, {"name", "bridge"}, {"body", Dictionary{{"command", "closeWindow"}}}},
              Dictionary{{"name", "bridge"}, {"body", "ready"}},  // at once
              Dictionary{{"after", 1}, {"body", "no handler name"}}});
  }

  std::shared_ptr<WebView> pageAt(const std::string& address) {
    auto webView = std::make_shared<WebView>();
    webView->configuration().userContentController->addScriptMessageHandler(handler_, "bridge");
    webView->load(UrlRequest(Url{address}));
    return webView;
  }
  std::vector<Value> bodies() const {
    std::vector<Value> found;
    for (const ScriptMessage& message : handler_->messages) found.push_back(message.body);
    return found;
  }
  void advance(double seconds) {
    clock_.advance(seconds);
    MainLoop::main().runUntilIdle();
  }

  TestDevice testDevice_;
  std::shared_ptr<RecordingScriptMessageHandler> handler_ =
      std::make_shared<RecordingScriptMessageHandler>();
};

TEST_F(WebPageScriptTest, StepsArePostedFromThePageWhenDue) {
  auto page = pageAt("https://partner.example/v2/update");
  advance(0);
  EXPECT_EQ(bodies(), std::vector<Value>{"ready"});
  advance(1.9);
  EXPECT_EQ(bodies().size(), 1u);
  advance(0.1);
  ASSERT_EQ(bodies().size(), 2u);
  EXPECT_EQ(bodies()[1], Value(Dictionary{{"command", "closeWindow"}}));
  EXPECT_EQ(handler_->messages[1].frameOrigin.host, "partner.example");
  advance(10);
  EXPECT_EQ(bodies().size(), 2u);  // each step once
}

TEST_F(WebPageScriptTest, APageLeftOrGoneHearsNoMoreOfItsScript) {
  auto moved = pageAt("https://partner.example/one");
  advance(1);
  moved->load(UrlRequest(Url{"https://partner.example/two"}));  // the second page's script starts anew
  auto closed = pageAt("https://partner.example/three");
  advance(0);
  closed.reset();
  handler_->messages.clear();
  advance(1);  // the first page's step is due, but that page is no longer shown
  EXPECT_TRUE(bodies().empty());
  advance(1);  // the second page's step
  EXPECT_EQ(bodies(), std::vector<Value>{Value(Dictionary{{"command", "closeWindow"}})});
}

TEST_F(WebPageScriptTest, WithoutAScriptThePagePostsNothing) {
  testDevice_.device().setSettingForTesting("webPageScript", Value());
  auto page = pageAt("https://partner.example/v2/update");
  advance(60);
  EXPECT_TRUE(handler_->messages.empty());
}

}  // namespace
}  // namespace platform
