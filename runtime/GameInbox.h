#pragma once
// What the game has received, by message type, for the script's waitFor steps.
//
// Contract: waitFor(type) succeeds when a message of that type arrived since the inbox was made
// or since the last successful waitFor of that type, and then starts that type's count afresh.
// lastResult(type) is the "result" text of the latest message of that type. stop() wakes every
// waiter, which then fails; it is final.
// Thread-safety: every member may be called from any thread.

#include <condition_variable>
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
  // False on time-out or after stop().
  bool waitFor(int64_t type, double timeoutSeconds);
  // Sleeps `seconds`, or less when stop() comes first; false when stopped.
  bool sleep(double seconds);
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int64_t, int64_t> unseen_;  // guarded by mutex_
  std::map<int64_t, std::string> lastResults_;  // guarded by mutex_
  bool stopped_ = false;               // guarded by mutex_
};

}  // namespace runtime
