#pragma once
// A web view of the screen stand-in. It fetches and draws nothing: it knows the address of the
// page it shows, and the page's scripts are played by tests and the device script, which post
// script messages from it.
//
// Contract:
// - load() makes the request's address the page shown (url()) and tells the navigation
//   delegate didFinishNavigation later on the main loop, never inside the call.
// - postScriptMessage() sends a message as the loaded page's script would (from the page's
//   origin, or from a frame of another origin), through the configuration's user content
//   controller (see there for delivery). Without a loaded page that has an origin nothing is
//   posted.
// - postScriptMessageToCurrentPage() reaches the live web view that loaded a page last, so
//   that the device script can play a page without holding its view.
// - The device setting "webPageScript" plays the scripts of every page loaded: an array of
//   {"after" (seconds after the load, default 0), "name" (the handler), "body"}, each posted
//   once from that page while its web view lives and still shows it. Without it a page posts
//   nothing (it stays open until told).
// - Make web views with std::make_shared.
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/net/UrlOrigin.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/UserContentController.h"
#include "platform/ui/View.h"

namespace platform {

class WebView;

class WebViewNavigationDelegate {
 public:
  virtual ~WebViewNavigationDelegate() = default;
  virtual void didFinishNavigation(WebView& /*webView*/) {}
};

struct WebViewConfiguration {
  std::shared_ptr<UserContentController> userContentController =
      std::make_shared<UserContentController>();
};

class WebView : public View {
 public:
  explicit WebView(WebViewConfiguration configuration = {});

  std::string className() const override { return "WebView"; }
  const WebViewConfiguration& configuration() const { return configuration_; }

  void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate) {
    navigationDelegate_ = std::move(delegate);
  }

  void load(const UrlRequest& request);
  const std::optional<Url>& url() const { return url_; }

  // Scripting surface. From the loaded page's origin: false when nothing was posted.
  bool postScriptMessage(std::string name, Value body);
  void postScriptMessage(std::string name, Value body, UrlOrigin frameOrigin);
  static bool postScriptMessageToCurrentPage(std::string name, Value body);

 private:
  void playPageScript();

  const WebViewConfiguration configuration_;
  std::weak_ptr<WebViewNavigationDelegate> navigationDelegate_;
  std::optional<Url> url_;
};

}  // namespace platform
