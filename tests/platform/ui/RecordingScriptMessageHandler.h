#pragma once
// A script message handler for web view tests that keeps every message it receives, in order.
// Not thread-safe: messages arrive on the main thread.

#include <vector>

#include "platform/ui/UserContentController.h"

namespace platform {

class RecordingScriptMessageHandler : public ScriptMessageHandler {
 public:
  void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override {
    messages.push_back(message);
  }
  std::vector<ScriptMessage> messages;
};

}  // namespace platform
