#pragma once
// The regional partner's profile page, full screen in a web view, and its script bridge: the
// page asks to close by posting {"command": "closeWindow"} to the handler "nativeProcess".
//
// Contract:
// - loadViewIfNeeded() builds the view once (viewDidLoad): a white view holding the web view,
//   whose user content controller has this controller as the "nativeProcess" handler, and
//   loads o_loadUrl unless it is blank or no URL. The page has no close control of its own.
// - A script message counts only when its name is "nativeProcess", from whatever origin the
//   web view's page has. Its body (a dictionary, or JSON text of one) with "command"
//   "closeWindow" calls o_closeBlock, if set; anything else is ignored.
// - On release the controller removes its handler from the web view.
// Thread-safety: main thread only; make it with std::make_shared.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/UserContentController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

class ZQSDK_Tavrin_WebViewController : public platform::ViewController,
                                       public platform::ScriptMessageHandler,
                                       public platform::WebViewNavigationDelegate {
 public:
  static constexpr char kHandlerName[] = "nativeProcess";

  ZQSDK_Tavrin_WebViewController() = default;
  ~ZQSDK_Tavrin_WebViewController() override;

  std::string className() const override { return "ZQSDK_Tavrin_WebViewController"; }

  const std::string& o_loadUrl() const { return loadUrl_; }
  void setO_loadUrl(std::string url) { loadUrl_ = std::move(url); }
  void setO_closeBlock(std::function<void()> block) { closeBlock_ = std::move(block); }
  const std::shared_ptr<platform::WebView>& o_webView() const { return webView_; }

  // The stand-in's controllers have no loading hook: the presenter calls this before it
  // presents, as the platform loads a view for its presentation.
  void loadViewIfNeeded();

  platform::WebViewConfiguration buildWebViewConfiguration();
  void loadWebPage();
  // A dictionary as it is; non-blank text holding a JSON object, that object; else {}.
  static platform::Dictionary parseBridgeMessageBody(const platform::Value& body);
  void closeAction();

  void didReceiveScriptMessage(platform::UserContentController& controller,
                               const platform::ScriptMessage& message) override;

 private:
  void viewDidLoad();

  std::string loadUrl_;
  std::function<void()> closeBlock_;
  std::shared_ptr<platform::WebView> webView_;
};
