#pragma once
// The bridge from a web page's scripts to the app: handlers registered by name receive the
// messages that the page posts to that name.
//
// Contract:
// - A message is delivered later on the main loop, never inside the post, to the handler
//   registered under its name at delivery time; a message to a name without a live handler is
//   dropped, as the page's script would find no such handler.
// - Handlers are held weakly (the platform holds them strongly, so that a handler owning its
//   web view never goes away). A second handler under a taken name is refused with a log line.
// - Every message carries the origin of the frame that posted it, which a handler must check
//   before it trusts the message.
// Thread-safety: main thread only, like the web view.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/net/UrlOrigin.h"

namespace platform {

struct ScriptMessage {
  std::string name;
  Value body;  // what the script posted: a dictionary, text, number, array or null
  UrlOrigin frameOrigin;
};

class UserContentController;

class ScriptMessageHandler {
 public:
  virtual ~ScriptMessageHandler() = default;
  virtual void didReceiveScriptMessage(UserContentController& controller,
                                       const ScriptMessage& message) = 0;
};

class UserContentController : public std::enable_shared_from_this<UserContentController> {
 public:
  void addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, std::string name);
  void removeScriptMessageHandler(std::string_view name);
  bool hasScriptMessageHandler(std::string_view name) const;

  // What a page's script does; see the contract for when and to whom it is delivered.
  void postMessage(ScriptMessage message);

 private:
  std::map<std::string, std::weak_ptr<ScriptMessageHandler>, std::less<>> handlers_;
};

}  // namespace platform
