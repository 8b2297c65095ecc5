/*
 * Shows one web page and turns its script messages into a close callback. Loading the view creates
 * the web view with this object as message handler, then requests the stored address; later each
 * message is parsed and a close command runs the stored block. The address is read while the view
 * is built, so it must be set before loadViewIfNeeded().
 */
#include "sdk/channels/ZQSDK_Tavrin_WebViewController.h"

#include <optional>

#include "platform/net/UrlString.h"
#include "sdk/core/ZQSDK_Tool.h"

ZQSDK_Tavrin_WebViewController::~ZQSDK_Tavrin_WebViewController() {
  // A null web view means the view was never built, so no handler was registered.
  if (webView_) {
    webView_->configuration().userContentController->removeScriptMessageHandler(kHandlerName);
  }
}

void ZQSDK_Tavrin_WebViewController::loadViewIfNeeded() {
  if (!webView_) viewDidLoad();
}

void ZQSDK_Tavrin_WebViewController::viewDidLoad() {
  view()->setBackgroundColor(platform::Color{1, 1, 1, 1});
  webView_ = std::make_shared<platform::WebView>(buildWebViewConfiguration());
  // This controller answers none of the navigation callbacks: navigation keeps its defaults.
  webView_->setNavigationDelegate(
      std::shared_ptr<platform::WebViewNavigationDelegate>(shared_from_this(), this));
  view()->addSubview(webView_);
  loadWebPage();
}

platform::WebViewConfiguration ZQSDK_Tavrin_WebViewController::buildWebViewConfiguration() {
  platform::WebViewConfiguration configuration;
  // The aliasing shared_ptr shares ownership of the whole controller while pointing at its handler
  // base. shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the object.
  configuration.userContentController->addScriptMessageHandler(
      std::shared_ptr<platform::ScriptMessageHandler>(shared_from_this(), this), kHandlerName);
  return configuration;
}

void ZQSDK_Tavrin_WebViewController::loadWebPage() {
  if (ZQSDK_Tool::isEmpty(loadUrl_)) return;
  std::optional<platform::Url> url = platform::urlWithString(loadUrl_);
  if (!url) return;
  webView_->load(platform::UrlRequest(std::move(*url)));
}

platform::Dictionary ZQSDK_Tavrin_WebViewController::parseBridgeMessageBody(
    const platform::Value& body) {
  if (const platform::Dictionary* dictionary = body.dictionary()) return *dictionary;
  if (body.isText() && !ZQSDK_Tool::isEmpty(body)) {
    // The parsed value needs a name: the dictionary pointer refers into it, and the return copies
    // the dictionary before it goes. JSON text of an array ends in the empty dictionary below.
    const platform::Value parsed = ZQSDK_Tool::getJsonWithStr(body);
    if (const platform::Dictionary* dictionary = parsed.dictionary()) return *dictionary;
  }
  return {};
}

void ZQSDK_Tavrin_WebViewController::closeAction() {
  if (closeBlock_) closeBlock_();
}

void ZQSDK_Tavrin_WebViewController::didReceiveScriptMessage(
    platform::UserContentController& /*controller*/, const platform::ScriptMessage& message) {
  if (message.name != kHandlerName) return;
  // Whatever the frame's origin: a close only asks the API again, and the partner's page may
  // move to another of its hosts, where the player would otherwise be stuck.
  const platform::Dictionary body = parseBridgeMessageBody(message.body);
  if (body["command"].textOr() == "closeWindow") closeAction();
}
