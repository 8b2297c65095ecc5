/*
 * Stands in for a browser page: a load stores the address, marks the view as the current page,
 * then queues the delegate's notice and the scripted messages on the main loop. Messages leave
 * through the user content controller, stamped with an origin. Queued work holds weak pointers, so
 * it does not keep a view alive.
 */
#include "platform/ui/WebView.h"

#include <utility>

#include "platform/base/NoDestructor.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"

namespace platform {
namespace {

// The live web view that loaded a page last (main thread only).
std::weak_ptr<WebView>& currentPage() {
  static NoDestructor<std::weak_ptr<WebView>> page;
  return *page;
}

}  // namespace

WebView::WebView(WebViewConfiguration configuration) : configuration_(std::move(configuration)) {}

void WebView::load(const UrlRequest& request) {
  url_ = request.url;
  // The view must already be owned by a shared_ptr here, as must any view that plays a page
  // script.
  currentPage() = std::static_pointer_cast<WebView>(shared_from_this());
  MainLoop::main().post(
      [weak = std::weak_ptr<WebView>(currentPage()), delegate = navigationDelegate_] {
        const std::shared_ptr<WebView> self = weak.lock();
        const std::shared_ptr<WebViewNavigationDelegate> target = delegate.lock();
        if (self && target) target->didFinishNavigation(*self);
      });
  // Has to follow the assignment of url_, because each queued step remembers that address.
  playPageScript();
}

void WebView::playPageScript() {
  const Value script = Device::current().setting("webPageScript");
  const Array* steps = script.array();
  if (steps == nullptr) return;
  for (const Value& step : *steps) {
    const std::string* name = step["name"].text();
    if (name == nullptr) continue;
    // Delays count from the load, not from the step before: "after" values of 1 and 3 fall two
    // seconds apart.
    MainLoop::main().postDelayed(
        step["after"].doubleValue(),
        [weak = std::weak_ptr<WebView>(std::static_pointer_cast<WebView>(shared_from_this())),
         page = url_, name = *name, body = step["body"]] {
          const std::shared_ptr<WebView> self = weak.lock();
          // A step queued for one address is dropped once the view shows another.
          if (self && self->url_ == page) self->postScriptMessage(name, body);
        });
  }
}

bool WebView::postScriptMessage(std::string name, Value body) {
  std::optional<UrlOrigin> origin = url_ ? UrlOrigin::of(*url_) : std::nullopt;
  if (!origin) return false;
  postScriptMessage(std::move(name), std::move(body), std::move(*origin));
  return true;
}

void WebView::postScriptMessage(std::string name, Value body, UrlOrigin frameOrigin) {
  configuration_.userContentController->postMessage(
      ScriptMessage{std::move(name), std::move(body), std::move(frameOrigin)});
}

bool WebView::postScriptMessageToCurrentPage(std::string name, Value body) {
  const std::shared_ptr<WebView> page = currentPage().lock();
  return page && page->postScriptMessage(std::move(name), std::move(body));
}

}  // namespace platform
