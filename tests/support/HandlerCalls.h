#pragma once
// The calls of a completion handler: it may be called on any thread and kept for as long as its
// caller likes, and a test reads what came, in order, with the thread each came on.
// Thread-safety: handler() and the readers may run on any threads at once.

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Value.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"

class HandlerCalls {
 public:
  struct Call {
    bool success = false;
    platform::Dictionary result;
    std::thread::id thread;
  };

  ZQSDK_CompletionHandler handler() const;
  std::vector<Call> calls() const;
  size_t count() const { return calls().size(); }
  // Pumps the main loop until `count` calls have come (5 s real-time bound); true when they have.
  bool waitFor(size_t count = 1) const;
  // The latest call; a default Call when none came.
  Call last() const;
  // The only call; a test failure unless exactly one came.
  Call only() const;

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<Call> calls;  // guarded by mutex
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
