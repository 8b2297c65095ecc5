#pragma once
// What the channel tests share: the SDK's log lines as they come, and a list that callbacks on
// other threads fill while the test waits for it.
// Not thread-safe unless stated: use it on the test thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SystemLog.h"

namespace channelstest {

// Standard output (the SDK logger) and the system log while it exists; standard output is
// written to a file and handed on to the real one at the end.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Both logs so far, as one text.
  std::string text() const;
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  std::string stdoutText() const;

  std::string folder_;
  int savedStdout_ = -1;
  platform::ScopedSystemLogCapture systemLog_;
};

// Items added from any thread; the test waits for them with a real-time bound.
template <typename T>
class Arrivals {
 public:
  void add(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    changed_.notify_all();
  }
  // True once there are at least `count` items (5 s real-time bound).
  bool waitFor(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return items_.size() >= count; });
  }
  std::vector<T> items() const {
    std::lock_guard lock(mutex_);
    return items_;
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<T> items_;
};

}  // namespace channelstest
