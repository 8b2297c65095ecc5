/*
 * Each scheduler holds a list of ready tasks and a map of delayed entries. Real-clock entries are
 * promoted to the ready list by the threads that run or wait on the scheduler; ManualClock entries
 * are taken out by advance(), which finds the schedulers through a process-wide registry. A task
 * runs after its entry has left the lists and with mutex_ free, so it may post, schedule or
 * cancel. Destroying a ready entry signals its handoff, so a blocked caller is released whether
 * the task ran or was dropped.
 */
#include "platform/task/TaskScheduler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Repeating timers faster than this would stall ManualClock::advance for no use.
constexpr double kMinimumRepeatSeconds = 1e-4;
// Tick deadlines are sums of doubles near 1.7e9 s; this keeps a step that lands on a deadline
// from missing it by rounding.
constexpr double kDeadlineTolerance = 1e-6;

// Starts at 1 because id 0 marks posted tasks, which cannot be cancelled.
std::atomic<uint64_t> nextId{1};
// Shared by all schedulers, so advance() can order equal deadlines across queues by when they were
// armed.
std::atomic<uint64_t> nextSequence{1};

// The scheduler the calling thread serves, if any.
thread_local TaskScheduler* currentHome = nullptr;

struct Registry {
  Mutex mutex;
  std::vector<std::weak_ptr<TaskScheduler>> schedulers GUARDED_BY(mutex);
};

Registry& registry() {
  static NoDestructor<Registry> instance;  // outlives every static destructor
  return *instance;
}

// Returns owning pointers, so callers can lock each scheduler after the registry lock is released
// and none dies under them. Expired entries are pruned on the way.
std::vector<std::shared_ptr<TaskScheduler>> liveSchedulers() {
  Registry& r = registry();
  MutexLock lock(r.mutex);
  std::vector<std::shared_ptr<TaskScheduler>> live;
  std::vector<std::weak_ptr<TaskScheduler>> kept;
  for (auto& weak : r.schedulers) {
    if (auto strong = weak.lock()) {
      live.push_back(std::move(strong));
      kept.push_back(std::move(weak));
    }
  }
  r.schedulers.swap(kept);
  return live;
}

bool isManual(const Clock* clock) { return dynamic_cast<const ManualClock*>(clock) != nullptr; }

}  // namespace

// Lets the thread that handed work over wait for it; a waiter that serves a scheduler keeps
// running that scheduler's tasks meanwhile, so work that needs the waiter's thread cannot
// deadlock it.
class TaskScheduler::Handoff {
 public:
  explicit Handoff(std::shared_ptr<TaskScheduler> waiterHome) : waiterHome_(std::move(waiterHome)) {}

  void signal() {
    {
      // Set under the mutex, so a waiter that has just tested done_ cannot miss the notification
      // before it sleeps.
      MutexLock lock(mutex_);
      done_ = true;
    }
    condition_.notify_all();
    if (waiterHome_) waiterHome_->wake();
  }

  void wait() {
    if (waiterHome_) {
      // runUntil() reads done_ without holding this mutex_, which is why it is atomic; the wake()
      // in signal() ends the sleep.
      waiterHome_->runUntil([this] { return done_.load(); }, std::nullopt, std::nullopt);
      return;
    }
    MutexLock lock(mutex_);
    lock.wait(condition_, [this] { return done_.load(); });
  }

 private:
  const std::shared_ptr<TaskScheduler> waiterHome_;
  Mutex mutex_;
  std::condition_variable condition_;
  std::atomic<bool> done_{false};
};

TaskScheduler::Ready::Ready(uint64_t id, std::shared_ptr<Task> task, std::shared_ptr<Handoff> handoff)
    : id(id), task(std::move(task)), handoff(std::move(handoff)) {}
// Moving leaves the source's handoff null, so only the last holder of the entry signals it.
TaskScheduler::Ready::Ready(Ready&&) noexcept = default;
TaskScheduler::Ready& TaskScheduler::Ready::operator=(Ready&& other) noexcept {
  if (this != &other) {
    // The overwritten entry counts as dropped, so its waiter is released before the handoff is
    // replaced.
    if (handoff) handoff->signal();
    id = other.id;
    task = std::move(other.task);
    handoff = std::move(other.handoff);
  }
  return *this;
}
TaskScheduler::Ready::~Ready() {
  if (handoff) handoff->signal();
}

std::shared_ptr<TaskScheduler> TaskScheduler::create(bool waitForHandoff) {
  std::shared_ptr<TaskScheduler> scheduler(new TaskScheduler(waitForHandoff));
  Registry& r = registry();
  MutexLock lock(r.mutex);
  r.schedulers.push_back(scheduler);
  return scheduler;
}

TaskScheduler::TaskScheduler(bool waitForHandoff) : waitForHandoff_(waitForHandoff) {}

TaskScheduler::~TaskScheduler() = default;

void TaskScheduler::post(Task task) { enqueue(Ready(0, std::make_shared<Task>(std::move(task)))); }

uint64_t TaskScheduler::schedule(double delaySeconds, double repeatSeconds, Task task) {
  const uint64_t id = nextId++;
  auto shared = std::make_shared<Task>(std::move(task));
  // Work due at once skips the delayed map and the clock but keeps its id, so it can be cancelled
  // until it starts.
  if (repeatSeconds <= 0 && delaySeconds <= 0) {
    enqueue(Ready(id, std::move(shared)));
    return id;
  }
  if (repeatSeconds > 0) repeatSeconds = std::max(repeatSeconds, kMinimumRepeatSeconds);
  const Clock& clock = Clock::current();
  const double deadline = clock.now() + std::max(delaySeconds, 0.0);
  {
    MutexLock lock(mutex_);
    // The caller still gets an id, but cancel() will find nothing under it.
    if (stopped_) return id;
    // The first deadline is also the origin from which later ticks are computed.
    delayed_.emplace(Key{deadline, nextSequence++},
                     Delayed{id, &clock, isManual(&clock), repeatSeconds, deadline, 0, std::move(shared)});
  }
  changed_.notify_all();  // a waiting thread may have to wake earlier now
  return id;
}

// Searches both lists to the end, because a timer can have a tick in ready_ and its next one in
// delayed_. A timer is re-armed before its tick runs, so a task can stop its own timer.
bool TaskScheduler::cancel(uint64_t id) {
  if (id == 0) return false;
  std::vector<Delayed> droppedDelayed;
  std::vector<Ready> droppedReady;
  {
    MutexLock lock(mutex_);
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      if (it->second.id == id) {
        droppedDelayed.push_back(std::move(it->second));
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = ready_.begin(); it != ready_.end();) {
      if (it->id == id) {
        droppedReady.push_back(std::move(*it));
        it = ready_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Dropped tasks are destroyed here, outside the lock: their captures may post.
  return !droppedDelayed.empty() || !droppedReady.empty();
}

bool TaskScheduler::runOne() {
  MutexLock lock(mutex_);
  promoteDueLocked();
  if (ready_.empty()) return false;
  // The entry is moved out before unlocking, so no other thread can run or cancel it. Its handoff
  // is signalled when `ready` goes out of scope, after the task has returned.
  Ready ready = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  (*ready.task)();
  return true;
}

bool TaskScheduler::runUntil(const std::function<bool()>& done,
                             std::optional<SteadyClock::time_point> limit,
                             std::optional<double> pollSeconds) {
  for (;;) {
    if (done()) return true;
    if (runOne()) continue;
    const auto now = SteadyClock::now();
    if (limit && now >= *limit) return done();
    auto wakeAt = limit;
    if (pollSeconds) {
      const auto poll = now + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(*pollSeconds));
      // The earlier of limit and poll wins: with a limit 5 s away and a poll of 0.001 s, the wait
      // ends after about 1 ms and done() is tested again.
      if (!wakeAt || poll < *wakeAt) wakeAt = poll;
    }
    MutexLock lock(mutex_);
    // Without polling, done() is cheap and lock-free by contract and is checked under the lock,
    // so a wake() after it changed is never missed.
    waitLocked(lock, pollSeconds ? std::function<bool()>() : done, wakeAt);
  }
}

void TaskScheduler::serve() {
  adoptCurrentThread();
  for (;;) {
    if (runOne()) continue;
    MutexLock lock(mutex_);
    waitLocked(lock, nullptr, std::nullopt);
    // Tested only once runOne() has found nothing; stop() empties both lists, so no work is left
    // by then.
    if (stopped_) return;
  }
}

void TaskScheduler::adoptCurrentThread() { currentHome = this; }

bool TaskScheduler::servesCurrentThread() const { return currentHome == this; }

void TaskScheduler::postAndWait(Task task) {
  if (servesCurrentThread()) {
    task();
    return;
  }
  // No waiter home is passed, so the caller blocks without running tasks of its own scheduler. If
  // this scheduler has stopped, enqueue() drops the entry, which signals the handoff and lets the
  // wait return.
  auto handoff = std::make_shared<Handoff>(nullptr);
  enqueue(Ready(0, std::make_shared<Task>(std::move(task)), handoff));
  handoff->wait();
}

void TaskScheduler::stop() {
  // Declared outside the locked block, so the dropped tasks die with mutex_ free: their captures
  // may post here, and their handoffs may wake other schedulers.
  std::deque<Ready> ready;
  std::map<Key, Delayed> delayed;
  {
    MutexLock lock(mutex_);
    stopped_ = true;
    ready.swap(ready_);
    delayed.swap(delayed_);
  }
  changed_.notify_all();
}

void TaskScheduler::discardAll() {
  std::deque<Ready> ready;
  std::map<Key, Delayed> delayed;
  MutexLock lock(mutex_);
  ready.swap(ready_);
  delayed.swap(delayed_);
  // `ready` and `delayed` die after the lock is released (declared before it).
}

void TaskScheduler::enqueue(Ready ready) {
  {
    MutexLock lock(mutex_);
    if (stopped_) return;  // `ready` is dropped, which releases a waiting hand-over
    ready_.push_back(std::move(ready));
  }
  changed_.notify_one();
}

// Scans the whole map instead of stopping at the first future deadline, since entries may follow
// clocks with different readings. Erasing and inserting in a map leave the other iterators valid,
// so timers can be re-armed during the scan.
void TaskScheduler::promoteDueLocked() {
  // One reading per clock and pass, not one per entry: this runs before every task.
  const Clock* readClock = nullptr;
  double now = 0;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    Delayed& entry = it->second;
    if (entry.manual) {
      ++it;
      continue;
    }
    if (entry.clock != readClock) {
      readClock = entry.clock;
      now = readClock->now();
    }
    if (it->first.deadline > now) {
      ++it;
      continue;
    }
    Delayed due = std::move(entry);
    it = delayed_.erase(it);
    ready_.emplace_back(due.id, due.task);
    if (due.repeatSeconds > 0) {
      // Ticks that real time has already passed are skipped rather than run in a burst.
      due.ticks = std::max(due.ticks + 1,
                           static_cast<uint64_t>(std::floor((now - due.origin) / due.repeatSeconds)) + 1);
      // With origin 100, an interval of 10 and now at 135, ticks becomes floor(3.5) + 1 = 4 and
      // the next deadline is 140; the ticks at 110, 120 and 130 are skipped.
      const double next = due.origin + static_cast<double>(due.ticks) * due.repeatSeconds;
      delayed_.emplace(Key{next, nextSequence++}, std::move(due));
    }
  }
}

std::optional<SteadyClock::time_point> TaskScheduler::nextRealWakeLocked() const {
  std::optional<SteadyClock::time_point> wake;
  const auto steadyNow = SteadyClock::now();
  for (const auto& [key, entry] : delayed_) {
    if (entry.manual) continue;
    // Turns a deadline on the entry's clock into a steady-clock time: deadline 105 read at 103.5
    // gives a wake 1.5 s from now, and an overdue one gives now.
    const double wait = std::max(key.deadline - entry.clock->now(), 0.0);
    const auto at = steadyNow + std::chrono::duration_cast<SteadyClock::duration>(
                                    std::chrono::duration<double>(wait));
    if (!wake || at < *wake) wake = at;
  }
  return wake;
}

void TaskScheduler::waitLocked(MutexLock& lock, const std::function<bool()>& wakeUp,
                               std::optional<SteadyClock::time_point> limit) {
  for (;;) {
    // Promotion comes first in each pass, so an entry that fell due during the sleep ends the
    // wait. Spurious or early wakes just go round again with a newly computed wake time.
    promoteDueLocked();
    if (!ready_.empty() || stopped_ || (wakeUp && wakeUp())) return;
    if (limit && SteadyClock::now() >= *limit) return;
    auto wakeAt = nextRealWakeLocked();
    if (limit && (!wakeAt || *limit < *wakeAt)) wakeAt = limit;
    if (wakeAt) {
      lock.waitUntil(changed_, *wakeAt);
    } else {
      lock.wait(changed_);
    }
  }
}

void TaskScheduler::wake() {
  // Taking the lock orders this after a waiter's check of its wake-up condition.
  { MutexLock lock(mutex_); }
  changed_.notify_all();
}

std::optional<TaskScheduler::Key> TaskScheduler::earliestOf(const Clock& clock) const {
  MutexLock lock(mutex_);
  for (const auto& [key, entry] : delayed_) {
    if (entry.clock == &clock) return key;
  }
  return std::nullopt;
}

std::optional<std::pair<uint64_t, std::shared_ptr<Task>>> TaskScheduler::extract(const Key& key) {
  MutexLock lock(mutex_);
  auto it = delayed_.find(key);
  if (it == delayed_.end()) return std::nullopt;
  Delayed entry = std::move(it->second);
  delayed_.erase(it);
  std::pair<uint64_t, std::shared_ptr<Task>> taken{entry.id, entry.task};
  if (entry.repeatSeconds > 0) {
    ++entry.ticks;
    // Computed from the origin, not by adding to the last deadline, so rounding does not build up.
    // Unlike on the real clock, no tick is skipped: one advance() over several intervals runs each
    // of them.
    const double next = entry.origin + static_cast<double>(entry.ticks) * entry.repeatSeconds;
    delayed_.emplace(Key{next, nextSequence++}, std::move(entry));
  }
  return taken;
}

void TaskScheduler::runHandedOver(uint64_t id, std::shared_ptr<Task> task) {
  if (servesCurrentThread()) {
    (*task)();
    return;
  }
  // The entry is only posted here, so the task may run after advance() has moved the clock on.
  if (!waitForHandoff_) {
    enqueue(Ready(id, std::move(task)));
    return;
  }
  // If the calling thread serves a scheduler, it keeps running that scheduler's tasks while it
  // waits; otherwise it simply blocks.
  auto handoff = std::make_shared<Handoff>(currentHome ? currentHome->shared_from_this() : nullptr);
  enqueue(Ready(id, std::move(task), handoff));
  handoff->wait();
}

void TaskScheduler::advance(ManualClock& clock, double seconds) {
  // The target is fixed on entry, so tasks that schedule more work cannot extend the step; new
  // work that falls within it still runs, because each pass searches again.
  const double target = clock.now() + std::max(seconds, 0.0);
  auto drainHome = [] {
    if (currentHome) {
      while (currentHome->runOne()) {
      }
    }
  };
  for (;;) {
    drainHome();
    std::shared_ptr<TaskScheduler> owner;
    Key key{};
    for (auto& scheduler : liveSchedulers()) {
      auto earliest = scheduler->earliestOf(clock);
      if (!earliest || earliest->deadline > target + kDeadlineTolerance) continue;
      if (!owner || *earliest < key) {
        owner = scheduler;
        key = *earliest;
      }
    }
    if (!owner) break;
    auto taken = owner->extract(key);
    if (!taken) continue;  // cancelled meanwhile
    // The tolerance can admit a deadline just past the target; the reading is then capped at the
    // target. The next check keeps overdue entries, or a nested advance(), from turning the clock
    // back.
    const double reading = std::min(key.deadline, target);
    if (reading > clock.now()) clock.setReading(reading);
    owner->runHandedOver(taken->first, std::move(taken->second));
  }
  if (target > clock.now()) clock.setReading(target);
}

void TaskScheduler::discardWorkOf(const Clock& clock) {
  for (auto& scheduler : liveSchedulers()) {
    // Declared before the lock, so the dropped tasks are destroyed after it is released.
    std::vector<Delayed> dropped;
    MutexLock lock(scheduler->mutex_);
    for (auto it = scheduler->delayed_.begin(); it != scheduler->delayed_.end();) {
      if (it->second.clock == &clock) {
        dropped.push_back(std::move(it->second));
        it = scheduler->delayed_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace platform
