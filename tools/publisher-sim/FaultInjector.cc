#include "tools/publisher-sim/FaultInjector.h"

#include <chrono>

#include "platform/base/Mutex.h"

namespace {

constexpr struct {
  FaultMode mode;
  const char* name;
} kModes[] = {{FaultMode::kNoBody, "no_body"},
              {FaultMode::kCode, "code"},
              {FaultMode::kHttp500, "http_500"},
              {FaultMode::kDelay, "delay"},
              {FaultMode::kDrop, "drop"}};

}  // namespace

std::optional<FaultMode> FaultInjector::modeNamed(std::string_view name) {
  for (const auto& entry : kModes) {
    if (name == entry.name) return entry.mode;
  }
  return std::nullopt;
}

std::string FaultInjector::nameOf(FaultMode mode) {
  for (const auto& entry : kModes) {
    if (mode == entry.mode) return entry.name;
  }
  return "";
}

void FaultInjector::arm(std::string path, Fault fault) {
  platform::MutexLock lock(mutex_);
  faults_.insert_or_assign(std::move(path), fault);
}

void FaultInjector::clear(std::optional<std::string_view> path) {
  platform::MutexLock lock(mutex_);
  if (!path) {
    faults_.clear();
  } else if (auto found = faults_.find(*path); found != faults_.end()) {
    faults_.erase(found);
  }
}

std::optional<Fault> FaultInjector::take(std::string_view path) {
  platform::MutexLock lock(mutex_);
  auto found = faults_.find(path);
  if (found == faults_.end()) return std::nullopt;
  Fault fault = found->second;
  if (--found->second.count <= 0) faults_.erase(found);
  return fault;
}

platform::Array FaultInjector::describe() const {
  platform::MutexLock lock(mutex_);
  platform::Array list;
  for (const auto& [path, fault] : faults_) {
    list.emplace_back(platform::Dictionary{{"path", path},
                                           {"mode", nameOf(fault.mode)},
                                           {"count", fault.count},
                                           {"code", fault.code},
                                           {"delay_ms", fault.delayMs},
                                           {"handled", fault.handled}});
  }
  return list;
}

void FaultInjector::delay(int64_t milliseconds) {
  platform::MutexLock lock(mutex_);
  lock.waitFor(stopped_, std::chrono::milliseconds(milliseconds),
               [&]() REQUIRES(mutex_) { return shuttingDown_; });
}

void FaultInjector::shutdown() {
  {
    platform::MutexLock lock(mutex_);
    shuttingDown_ = true;
  }
  stopped_.notify_all();
}
