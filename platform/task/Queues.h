#pragma once
// Dispatch queues: where work runs off (or back on) the main thread.
//
// Contract:
// - async() never runs the task inside the call. asyncAfter() delays by Clock::current() (see
//   Clock.h for the manual clock).
// - globalQueue(): a pool of threads, tasks may run concurrently. mainQueue(): the main loop.
// - A SerialQueue runs its tasks one at a time, in order, on a thread of its own.
// Thread-safety: every member of every class here may be called from any thread.

#include <condition_variable>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/task/Task.h"

namespace platform {

class TaskScheduler;

class DispatchQueue {
 public:
  virtual ~DispatchQueue();
  virtual void async(Task task) = 0;
  virtual void asyncAfter(double seconds, Task task) = 0;
};

DispatchQueue& globalQueue();
DispatchQueue& mainQueue();

// Destroying the queue waits for the tasks already queued; delayed ones are dropped.
class SerialQueue : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue() override;
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const { return label_; }
  void async(Task task) override;
  void asyncAfter(double seconds, Task task) override;
  // Runs `task` on the queue after the tasks queued before it and returns when it has run.
  // Called from the queue's own thread it runs the task at once instead of deadlocking.
  void sync(Task task);

 private:
  const std::string label_;
  const std::shared_ptr<TaskScheduler> scheduler_;
  std::thread thread_;
};

// Tracks a set of tasks: notify() queues its task once every enter() has had its leave().
class DispatchGroup {
 public:
  void enter();
  // A leave() without an enter() is logged and ignored.
  void leave();
  // Queues `task` on `queue` when the group is empty (at once if it is empty now). `queue` must
  // outlive the pending notification.
  void notify(DispatchQueue& queue, Task task);
  // Blocks until the group is empty or `timeoutSeconds` pass (negative: no timeout); true when
  // the group became empty.
  bool wait(double timeoutSeconds = -1);

 private:
  Mutex mutex_;
  std::condition_variable empty_;
  long count_ GUARDED_BY(mutex_) = 0;
  std::vector<std::pair<DispatchQueue*, Task>> notifications_ GUARDED_BY(mutex_);
};

// A counting semaphore.
class Semaphore {
 public:
  explicit Semaphore(long value);
  void signal();
  // Takes one unit, blocking until there is one or `timeoutSeconds` pass (negative: no
  // timeout); false on time-out.
  bool wait(double timeoutSeconds = -1);

 private:
  Mutex mutex_;
  std::condition_variable available_;
  long value_ GUARDED_BY(mutex_);
};

}  // namespace platform
