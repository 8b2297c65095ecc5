#pragma once
// What the game has received, by message type, for the script's waitFor steps.
//
// Contract: take(type) succeeds when a message of that type arrived since the inbox was made
// or since the last successful take of that type, and then starts that type's count afresh.
// lastResult(type) is the "result" text of the latest message of that type.
// Thread-safety: every member may be called from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace runtime {

class GameInbox {
 public:
  void received(int64_t type, std::string result);
  // nullopt when no message of `type` arrived.
  std::optional<std::string> lastResult(int64_t type);
  bool take(int64_t type);

 private:
  std::mutex mutex_;
  std::map<int64_t, int64_t> unseen_;           // guarded by mutex_
  std::map<int64_t, std::string> lastResults_;  // guarded by mutex_
};

}  // namespace runtime
