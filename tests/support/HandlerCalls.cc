#include "tests/support/HandlerCalls.h"

#include <gtest/gtest.h>

#include "tests/support/Pump.h"

ZQSDK_CompletionHandler HandlerCalls::handler() const {
  return [shared = shared_](bool success, const platform::Dictionary& result) {
    std::lock_guard lock(shared->mutex);
    shared->calls.push_back({success, result, std::this_thread::get_id()});
  };
}

std::vector<HandlerCalls::Call> HandlerCalls::calls() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->calls;
}

bool HandlerCalls::waitFor(size_t count) const {
  return pumpUntil([&] { return calls().size() >= count; });
}

HandlerCalls::Call HandlerCalls::last() const {
  const std::vector<Call> all = calls();
  return all.empty() ? Call{} : all.back();
}

HandlerCalls::Call HandlerCalls::only() const {
  const std::vector<Call> all = calls();
  EXPECT_EQ(all.size(), 1u);
  return all.empty() ? Call{} : all.front();
}
