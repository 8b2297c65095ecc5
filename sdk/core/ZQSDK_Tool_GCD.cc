#include "sdk/core/ZQSDK_Tool_GCD.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/task/Queues.h"

void ZQSDK_Tool_GCD::addDelayTask(float seconds, Task task) {
  if (!task) return;
  // The delay is taken the way the platform's dispatch time takes it: a float product,
  // truncated to nanoseconds. A NaN or negative delay means now.
  const float nanoseconds = seconds * 1e9f;
  const double delay =
      nanoseconds > 0 ? std::trunc(static_cast<double>(nanoseconds)) / 1e9 : 0.0;
  platform::mainQueue().asyncAfter(delay, std::move(task));
}

void ZQSDK_Tool_GCD::addAsyncTaskToGlobalQueue(Task globalTask, Task mainTask) {
  platform::globalQueue().async(
      [globalTask = std::move(globalTask), mainTask = std::move(mainTask)]() mutable {
        if (globalTask) globalTask();
        addTaskToMainQueue(std::move(mainTask));
      });
}

void ZQSDK_Tool_GCD::addTaskToMainQueue(Task task) {
  if (task) platform::mainQueue().async(std::move(task));
}
