// The partner page's controller: the view it builds, the page it loads and the script
// messages it acts on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/UrlOrigin.h"
#include "platform/task/MainLoop.h"
#include "sdk/channels/ZQSDK_Tavrin_WebViewController.h"
#include "sdk/core/ZQSDKInfoModel.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Tests the page controller by itself, with no processor and no partner server. loadedPage() gives
// it an address and a close block that counts into closes_, then makes it build its view. Tests
// post script messages through the web view and run the main loop before they read the counter.
// Parsing of message bodies is a static function and is tested without a page.
constexpr char kPage[] = "https://partner.example:8443/v2/user/profile/a/update?accountId=a";

class TavrinWebViewControllerTest : public ::testing::Test {
 protected:
  TavrinWebViewControllerTest() {
    platform::MainLoop::main().bindToCurrentThread();
    // The main loop is shared by the whole process, so work left by an earlier test is dropped
    // before this one begins.
    platform::MainLoop::main().discardPendingForTesting();
  }
  ~TavrinWebViewControllerTest() override {
    // Queued work could still reach the close block, which writes to this fixture, so it is
    // dropped before the fixture goes away.
    platform::MainLoop::main().discardPendingForTesting();
    ZQSDKInfoModel::singleton().setCanlog(false);
  }

  std::shared_ptr<ZQSDK_Tavrin_WebViewController> loadedPage(const std::string& address = kPage) {
    auto page = std::make_shared<ZQSDK_Tavrin_WebViewController>();
    // The address and the block are set before the view is built, because building it is what
    // loads the page.
    page->setO_loadUrl(address);
    page->setO_closeBlock([this] { ++closes_; });
    page->loadViewIfNeeded();
    return page;
  }
  static void run() { platform::MainLoop::main().runUntilIdle(); }

  int closes_ = 0;
};

TEST_F(TavrinWebViewControllerTest, BuildsAWhiteViewWithTheWebViewShowingThePage) {
  auto page = loadedPage();
  // A second call must neither add another subview nor replace the web view, which the count of
  // one below confirms.
  page->loadViewIfNeeded();  // once only

  EXPECT_EQ(page->view()->backgroundColor(), (platform::Color{1, 1, 1, 1}));
  ASSERT_EQ(page->view()->subviews().size(), 1u);
  EXPECT_EQ(page->view()->subviews()[0], page->o_webView());
  EXPECT_EQ(page->o_webView()->url(), platform::Url{kPage});
  EXPECT_TRUE(page->o_webView()->configuration().userContentController->hasScriptMessageHandler(
      "nativeProcess"));
}

TEST_F(TavrinWebViewControllerTest, ABlankOrInvalidAddressLoadsNothing) {
  // The last address is not blank but holds a raw space, which no URL may contain. The web view is
  // built in all three cases and simply has no address.
  for (const char* address : {"", "   ", "https://partner.example/a b"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(loadedPage(address)->o_webView()->url().has_value());
  }
}

// Whatever is not an object, or the JSON text of one, gives an empty dictionary instead of an
// error, so callers need no separate failure path.
TEST_F(TavrinWebViewControllerTest, ParsesTheBodyAsAnObject) {
  const struct {
    const char* name;
    Value body;
    Dictionary parsed;
  } cases[] = {
      {"object", Dictionary{{"command", "closeWindow"}}, {{"command", "closeWindow"}}},
      {"JSON text", "{\"command\":\"x\",\"n\":1}", {{"command", "x"}, {"n", 1}}},
      {"JSON list", "[1,2]", {}},
      {"not JSON", "closeWindow", {}},
      {"blank text", "  ", {}},
      {"number", 3, {}},
      {"null", Value::null(), {}},
      {"list", Array{Value("closeWindow")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZQSDK_Tavrin_WebViewController::parseBridgeMessageBody(c.body), c.parsed);
  }
}

TEST_F(TavrinWebViewControllerTest, OnlyTheCloseCommandOfThePageClosesIt) {
  auto page = loadedPage();
  const struct {
    const char* name;
    Value body;
    int closes;
  } cases[] = {
      {"text", "{\"command\":\"closeWindow\"}", 1},
      {"object", Dictionary{{"command", "closeWindow"}}, 1},
      {"another command", "{\"command\":\"close\"}", 0},
      {"command not text", Dictionary{{"command", 1}}, 0},
      {"no command", Dictionary{}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One page serves all the cases, so the count starts again for each. The page also goes on
    // answering after it has asked to be closed.
    closes_ = 0;
    // The post has to be accepted; otherwise the cases that expect no close would pass merely
    // because nothing was delivered.
    ASSERT_TRUE(page->o_webView()->postScriptMessage("nativeProcess", c.body));
    run();
    EXPECT_EQ(closes_, c.closes);
  }
}

// The name is checked twice over: once through the web view, which has no handler of that name,
// and once by calling the controller directly.
TEST_F(TavrinWebViewControllerTest, MessagesUnderAnotherNameAreIgnored) {
  auto page = loadedPage();
  const platform::UrlOrigin origin = *platform::UrlOrigin::of(platform::Url{kPage});
  page->o_webView()->postScriptMessage("otherHandler", "{\"command\":\"closeWindow\"}");
  run();
  // Even if one reached the controller.
  page->didReceiveScriptMessage(*page->o_webView()->configuration().userContentController,
                                {"otherHandler", "{\"command\":\"closeWindow\"}", origin});
  EXPECT_EQ(closes_, 0);
}

TEST_F(TavrinWebViewControllerTest, ACloseFromAnyOriginOfThePageCounts) {
  auto page = loadedPage();
  const platform::UrlOrigin others[] = {
      {"https", "profile.partner-two.example", 443},  // the page moved to another host
      {"https", "partner.example", 443},               // another port
      {"http", "partner.example", 8443},               // another scheme
  };
  int expected = 0;
  for (const platform::UrlOrigin& origin : others) {
    SCOPED_TRACE(origin.text());
    // The third argument stands in for the page's own origin, https on partner.example with port
    // 8443. Each row differs from it in at least one part.
    page->o_webView()->postScriptMessage("nativeProcess", "{\"command\":\"closeWindow\"}", origin);
    run();
    // The counter is not reset here, so it must read 1, 2 and 3 in turn.
    EXPECT_EQ(closes_, ++expected);
  }
}

}  // namespace
