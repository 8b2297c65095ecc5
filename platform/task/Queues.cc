#include "platform/task/Queues.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "platform/task/TaskScheduler.h"

namespace platform {
namespace {

// The pool's threads start with its first tasks, one per task up to the cap: there are always
// as many threads as tasks ever given, so no task waits for a thread that a pool started in
// full would have had free, and a launch that gives it two tasks starts two threads, not eight.
class GlobalQueue : public DispatchQueue {
 public:
  GlobalQueue()
      : scheduler_(TaskScheduler::create(/*waitForHandoff=*/true)),
        maxThreads_(std::clamp(std::thread::hardware_concurrency(), 2u, 8u)) {}
  void async(Task task) override {
    addThreadBelowCap();
    scheduler_->post(std::move(task));
  }
  void asyncAfter(double seconds, Task task) override {
    addThreadBelowCap();
    scheduler_->schedule(seconds, 0, std::move(task));
  }

 private:
  void addThreadBelowCap() {
    unsigned count = threads_.load();
    while (count < maxThreads_) {
      if (threads_.compare_exchange_weak(count, count + 1)) {
        // The pool lives until exit, so its threads are never joined.
        std::thread([scheduler = scheduler_] { scheduler->serve(); }).detach();
        return;
      }
    }
  }

  const std::shared_ptr<TaskScheduler> scheduler_;
  const unsigned maxThreads_;
  std::atomic<unsigned> threads_{0};
};

class MainQueue : public DispatchQueue {
 public:
  void async(Task task) override { MainLoop::main().post(std::move(task)); }
  void asyncAfter(double seconds, Task task) override {
    MainLoop::main().postDelayed(seconds, std::move(task));
  }
};

}  // namespace

DispatchQueue::~DispatchQueue() = default;

DispatchQueue& globalQueue() {
  static NoDestructor<GlobalQueue> queue;  // lives for the process
  return *queue;
}

DispatchQueue& mainQueue() {
  static NoDestructor<MainQueue> queue;
  return *queue;
}

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label)),
      scheduler_(TaskScheduler::create(/*waitForHandoff=*/true)),
      thread_([scheduler = scheduler_] { scheduler->serve(); }) {}

SerialQueue::~SerialQueue() {
  if (scheduler_->servesCurrentThread()) {
    // Destroyed by one of its own tasks: that task is still on the thread's stack.
    scheduler_->stop();
    thread_.detach();
    return;
  }
  scheduler_->postAndWait([] {});
  scheduler_->stop();
  thread_.join();
}

void SerialQueue::async(Task task) { scheduler_->post(std::move(task)); }

void SerialQueue::asyncAfter(double seconds, Task task) {
  scheduler_->schedule(seconds, 0, std::move(task));
}

void SerialQueue::sync(Task task) { scheduler_->postAndWait(std::move(task)); }

void DispatchGroup::enter() {
  MutexLock lock(mutex_);
  ++count_;
}

void DispatchGroup::leave() {
  std::vector<std::pair<DispatchQueue*, Task>> due;
  {
    MutexLock lock(mutex_);
    if (count_ == 0) {
      systemLog("DispatchGroup: leave() without a matching enter() ignored");
      return;
    }
    if (--count_ > 0) return;
    due.swap(notifications_);
    // Under the lock: a woken wait() may destroy the group as soon as the lock is free.
    empty_.notify_all();
  }
  for (auto& [queue, task] : due) queue->async(std::move(task));
}

void DispatchGroup::notify(DispatchQueue& queue, Task task) {
  {
    MutexLock lock(mutex_);
    if (count_ > 0) {
      notifications_.emplace_back(&queue, std::move(task));
      return;
    }
  }
  queue.async(std::move(task));
}

bool DispatchGroup::wait(double timeoutSeconds) {
  return waitWithTimeout(mutex_, empty_, timeoutSeconds,
                         [this]() REQUIRES(mutex_) { return count_ == 0; });
}

Semaphore::Semaphore(long value) : value_(value) {}

void Semaphore::signal() {
  MutexLock lock(mutex_);
  ++value_;
  // Under the lock: a woken wait() may destroy the semaphore as soon as the lock is free.
  available_.notify_one();
}

bool Semaphore::wait(double timeoutSeconds) {
  return waitWithTimeout(mutex_, available_, timeoutSeconds, [this]() REQUIRES(mutex_) {
    if (value_ <= 0) return false;
    --value_;
    return true;
  });
}

}  // namespace platform
