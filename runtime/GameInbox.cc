#include "runtime/GameInbox.h"

#include <chrono>

namespace runtime {
namespace {

std::chrono::steady_clock::duration toDuration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

void GameInbox::received(int64_t type, std::string result) {
  {
    std::lock_guard lock(mutex_);
    ++unseen_[type];
    lastResults_[type] = std::move(result);
  }
  changed_.notify_all();
}

std::optional<std::string> GameInbox::lastResult(int64_t type) {
  std::lock_guard lock(mutex_);
  const auto found = lastResults_.find(type);
  if (found == lastResults_.end()) return std::nullopt;
  return found->second;
}

bool GameInbox::waitFor(int64_t type, double timeoutSeconds) {
  std::unique_lock lock(mutex_);
  const bool arrived = changed_.wait_for(lock, toDuration(timeoutSeconds),
                                         [&] { return stopped_ || unseen_[type] > 0; });
  if (!arrived || stopped_) return false;
  unseen_[type] = 0;
  return true;
}

bool GameInbox::sleep(double seconds) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, toDuration(seconds), [&] { return stopped_; });
  return !stopped_;
}

void GameInbox::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

}  // namespace runtime
