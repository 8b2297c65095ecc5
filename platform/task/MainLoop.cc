/*
 * Wraps one TaskScheduler as the main thread's loop: posts, delays and timers from other threads
 * go into the scheduler, and the running functions take them out on the bound thread. Binding
 * comes first, since it also makes the scheduler that thread's home, where ManualClock work runs
 * inline.
 */
#include "platform/task/MainLoop.h"

#include <chrono>

#include "platform/base/NoDestructor.h"
#include "platform/task/TaskScheduler.h"

namespace platform {

MainLoop& MainLoop::main() {
  // Lives for the process; threads may post until exit.
  static NoDestructor<MainLoop> loop([] { return MainLoop(); });
  return *loop;
}

MainLoop::MainLoop() : scheduler_(TaskScheduler::create(/*waitForHandoff=*/false)) {}

void MainLoop::bindToCurrentThread() {
  std::thread::id unbound;
  const std::thread::id self = std::this_thread::get_id();
  // A failed exchange writes the current owner into `unbound`, so the second test recognises a
  // repeated bind by the same thread.
  if (thread_.compare_exchange_strong(unbound, self) || unbound == self) {
    scheduler_->adoptCurrentThread();
  }
}

bool MainLoop::isMainThread() const { return thread_.load() == std::this_thread::get_id(); }

void MainLoop::bindIfUnbound() {
  if (thread_.load() == std::thread::id()) bindToCurrentThread();
}

void MainLoop::post(Task task) { scheduler_->post(std::move(task)); }

uint64_t MainLoop::postDelayed(double seconds, Task task) {
  return scheduler_->schedule(seconds, 0, std::move(task));
}

bool MainLoop::cancel(uint64_t id) { return scheduler_->cancel(id); }

uint64_t MainLoop::addRepeatingTimer(double intervalSeconds, Task task) {
  return scheduler_->schedule(intervalSeconds, intervalSeconds, std::move(task));
}

void MainLoop::run() {
  bindIfUnbound();
  scheduler_->runUntil([this] { return quitRequested_.load(); }, std::nullopt, std::nullopt);
  // Cleared on the way out, not on entry, which would lose a quit() made before run().
  quitRequested_.store(false);
}

void MainLoop::quit() {
  // The flag is set before the wake, because run() sleeps without polling.
  quitRequested_.store(true);
  scheduler_->wake();
}

size_t MainLoop::runUntilIdle() {
  bindIfUnbound();
  size_t count = 0;
  while (scheduler_->runOne()) ++count;
  return count;
}

bool MainLoop::runUntil(const std::function<bool()>& condition, double realSecondsBound) {
  bindIfUnbound();
  const auto limit = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(realSecondsBound));
  return scheduler_->runUntil(condition, limit, /*pollSeconds=*/0.001);
}

void MainLoop::discardPendingForTesting() { scheduler_->discardAll(); }

}  // namespace platform
