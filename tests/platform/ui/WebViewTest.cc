/*
 * Drives web views by hand through the main loop: loading a page and posting a script message take
 * effect in two steps, a call that returns at once and a delivery that happens when the loop runs.
 * The fixture binds that loop to the test's thread, and a recording handler registered as "bridge"
 * collects what arrives. Checks made before run() therefore show what is immediate, and those
 * after it show what was delivered. A separate table covers the parsing of origins, which the
 * messages carry as their sender.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/net/UrlOrigin.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/UserContentController.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/RecordingScriptMessageHandler.h"

namespace platform {
namespace {

// Keeps the address the view shows at the moment of each finish, so a test can compare both the
// number of finishes and their order.
class RecordingNavigationDelegate : public WebViewNavigationDelegate {
 public:
  void didFinishNavigation(WebView& webView) override { finished.push_back(webView.url()); }
  std::vector<std::optional<Url>> finished;
};

class WebViewTest : public ::testing::Test {
 protected:
  WebViewTest() {
    // The main loop is shared by the whole process, so it is tied to this thread and emptied
    // before a case starts; work left over from another case would otherwise run in the first
    // run().
    MainLoop::main().bindToCurrentThread();
    MainLoop::main().discardPendingForTesting();
  }
  ~WebViewTest() override { MainLoop::main().discardPendingForTesting(); }

  // A web view showing `address`, with `handler_` registered as "bridge".
  std::shared_ptr<WebView> pageAt(const std::string& address) {
    auto webView = std::make_shared<WebView>();
    webView->configuration().userContentController->addScriptMessageHandler(handler_, "bridge");
    webView->load(UrlRequest(Url{address}));
    return webView;
  }
  void run() { MainLoop::main().runUntilIdle(); }

  // The fixture holds the owning pointer, since the controller's own hold on a handler is weak.
  std::shared_ptr<RecordingScriptMessageHandler> handler_ =
      std::make_shared<RecordingScriptMessageHandler>();
};

TEST(UrlOriginTest, ParsesSchemeHostAndPort) {
  const struct {
    const char* url;
    std::optional<UrlOrigin> origin;
    const char* text;
  } cases[] = {
      {"https://Partner.EXAMPLE/v2/x?token=1", UrlOrigin{"https", "partner.example", 443},
       "https://partner.example"},
      {"HTTP://127.0.0.1:8080/p", UrlOrigin{"http", "127.0.0.1", 8080}, "http://127.0.0.1:8080"},
      {"http://host", UrlOrigin{"http", "host", 80}, "http://host"},
      {"https://host:443/", UrlOrigin{"https", "host", 443}, "https://host"},
      {"custom://host/x", UrlOrigin{"custom", "host", 0}, "custom://host"},
      {"/relative/path", std::nullopt, ""},
      {"mailto:someone@example.com", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const std::optional<UrlOrigin> origin = UrlOrigin::of(Url{c.url});
    EXPECT_EQ(origin, c.origin);
    if (origin) {
      EXPECT_EQ(origin->text(), c.text);
    }
  }
}

TEST_F(WebViewTest, LoadShowsTheAddressAndFinishesLaterOnTheMainLoop) {
  auto delegate = std::make_shared<RecordingNavigationDelegate>();
  auto webView = std::make_shared<WebView>();
  webView->setNavigationDelegate(delegate);

  webView->load(UrlRequest(Url{"https://partner.example/page"}));

  EXPECT_EQ(webView->url(), Url{"https://partner.example/page"});
  EXPECT_TRUE(delegate->finished.empty());
  run();
  EXPECT_EQ(delegate->finished,
            (std::vector<std::optional<Url>>{Url{"https://partner.example/page"}}));
}

TEST_F(WebViewTest, ThePageMessagesTheHandlerOfTheNameFromItsOrigin) {
  auto webView = pageAt("https://partner.example:8443/page?x=1");

  EXPECT_TRUE(webView->postScriptMessage("bridge", Dictionary{{"command", "go"}}));
  // The result says that a page was there to post from, not that a handler took the message: no
  // handler has this name, yet the call returns true.
  EXPECT_TRUE(webView->postScriptMessage("elsewhere", "dropped"));
  // The explicit origin replaces that of the page, as for a frame from another site.
  webView->postScriptMessage("bridge", "from a frame", UrlOrigin{"https", "ads.example", 443});
  EXPECT_TRUE(handler_->messages.empty());
  run();

  ASSERT_EQ(handler_->messages.size(), 2u);
  EXPECT_EQ(handler_->messages[0].name, "bridge");
  EXPECT_EQ(handler_->messages[0].body, Value(Dictionary{{"command", "go"}}));
  EXPECT_EQ(handler_->messages[0].frameOrigin, (UrlOrigin{"https", "partner.example", 8443}));
  EXPECT_EQ(handler_->messages[1].body, Value("from a frame"));
  EXPECT_EQ(handler_->messages[1].frameOrigin, (UrlOrigin{"https", "ads.example", 443}));
}

TEST_F(WebViewTest, NothingIsPostedWithoutAPageNorDeliveredToAHandlerGoneMeanwhile) {
  auto blank = std::make_shared<WebView>();
  blank->configuration().userContentController->addScriptMessageHandler(handler_, "bridge");
  EXPECT_FALSE(blank->postScriptMessage("bridge", 1));

  auto webView = pageAt("https://partner.example/page");
  EXPECT_TRUE(webView->postScriptMessage("bridge", 1));
  // Removal falls between posting and delivery, so the registration has to hold when the message
  // is delivered, not just when it was posted.
  webView->configuration().userContentController->removeScriptMessageHandler("bridge");
  run();
  EXPECT_TRUE(handler_->messages.empty());
}

TEST_F(WebViewTest, HandlersAreHeldWeaklyAndNamesAreNotTakenTwice) {
  auto controller = std::make_shared<UserContentController>();
  auto other = std::make_shared<RecordingScriptMessageHandler>();
  controller->addScriptMessageHandler(handler_, "bridge");
  {
    // The second registration under a taken name leaves one line in the system log and the first
    // handler in place.
    ScopedSystemLogCapture log;
    controller->addScriptMessageHandler(other, "bridge");
    ASSERT_EQ(log.lines().size(), 1u);
  }
  controller->postMessage({"bridge", 1, UrlOrigin{"https", "a", 443}});
  run();
  EXPECT_EQ(handler_->messages.size(), 1u);
  EXPECT_TRUE(other->messages.empty());

  // This drops the last owner without unregistering; the name then counts as having no handler.
  handler_.reset();
  EXPECT_FALSE(controller->hasScriptMessageHandler("bridge"));
  controller->postMessage({"bridge", 2, UrlOrigin{"https", "a", 443}});
  run();  // nothing to deliver to, and nothing breaks
}

TEST_F(WebViewTest, TheDeviceReachesThePageLoadedLast) {
  EXPECT_FALSE(WebView::postScriptMessageToCurrentPage("bridge", 0));
  auto first = pageAt("https://one.example/");
  auto second = pageAt("https://two.example/");

  EXPECT_TRUE(WebView::postScriptMessageToCurrentPage("bridge", "hello"));
  run();
  ASSERT_EQ(handler_->messages.size(), 1u);
  EXPECT_EQ(handler_->messages[0].frameOrigin.host, "two.example");

  // The first page is still alive here, but the device does not fall back to it once the page
  // loaded last is gone.
  second.reset();
  EXPECT_FALSE(WebView::postScriptMessageToCurrentPage("bridge", "nobody"));
}

}  // namespace
}  // namespace platform
