/*
 * Keeps an unseen count and the latest result text per message type, both under one mutex.
 */
#include "runtime/GameInbox.h"

namespace runtime {

void GameInbox::received(int64_t type, std::string result) {
  std::lock_guard lock(mutex_);
  ++unseen_[type];
  lastResults_[type] = std::move(result);
}

std::optional<std::string> GameInbox::lastResult(int64_t type) {
  std::lock_guard lock(mutex_);
  const auto found = lastResults_.find(type);
  if (found == lastResults_.end()) return std::nullopt;
  return found->second;
}

bool GameInbox::take(int64_t type) {
  std::lock_guard lock(mutex_);
  const auto found = unseen_.find(type);
  if (found == unseen_.end() || found->second == 0) return false;
  // Three messages before one take satisfy only that take; lastResults_ keeps its text.
  found->second = 0;
  return true;
}

}  // namespace runtime
