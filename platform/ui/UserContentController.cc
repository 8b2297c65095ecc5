#include "platform/ui/UserContentController.h"

#include <utility>

#include "platform/base/SystemLog.h"
#include "platform/task/MainLoop.h"

namespace platform {

void UserContentController::addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler,
                                                    std::string name) {
  if (hasScriptMessageHandler(name)) {
    systemLog("UserContentController: a script message handler named \"" + name +
              "\" exists already; the new one is not added");
    return;
  }
  handlers_[std::move(name)] = std::move(handler);
}

void UserContentController::removeScriptMessageHandler(std::string_view name) {
  if (auto it = handlers_.find(name); it != handlers_.end()) handlers_.erase(it);
}

bool UserContentController::hasScriptMessageHandler(std::string_view name) const {
  auto it = handlers_.find(name);
  return it != handlers_.end() && !it->second.expired();
}

void UserContentController::postMessage(ScriptMessage message) {
  MainLoop::main().post([weak = weak_from_this(), message = std::move(message)] {
    const std::shared_ptr<UserContentController> self = weak.lock();
    if (!self) return;
    auto it = self->handlers_.find(message.name);
    if (it == self->handlers_.end()) return;
    if (const std::shared_ptr<ScriptMessageHandler> handler = it->second.lock()) {
      handler->didReceiveScriptMessage(*self, message);
    }
  });
}

}  // namespace platform
