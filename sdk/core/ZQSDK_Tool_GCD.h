#pragma once
// Delayed and queued tasks on the main queue and the default global queue. The tools only
// schedule: tasks never run inside the call. Delays follow platform::Clock::current().
// Thread-safety: callable from any thread.

#include <functional>

class ZQSDK_Tool_GCD {
 public:
  using Task = std::function<void()>;

  ZQSDK_Tool_GCD() = delete;

  // Runs `task` on the main queue once `seconds` (× 1e9 in single precision, truncated to whole
  // nanoseconds) have passed; 0 or less runs it on the next turn. An empty task does nothing.
  static void addDelayTask(float seconds, Task task);
  // Runs `globalTask` on the default global queue and then hands `mainTask` to
  // addTaskToMainQueue(); either may be empty.
  static void addAsyncTaskToGlobalQueue(Task globalTask, Task mainTask);
  // Runs `task` asynchronously on the main queue; an empty task does nothing.
  static void addTaskToMainQueue(Task task);
};
