#pragma once
// Faults that tests arm for one endpoint path: the next `count` requests to it answer without
// body, with a given "code", with HTTP 500, after a delay, or by dropping the connection.
// A fault with `handled` set lets the request take effect first and then spoils its answer
// (the "server did it, the answer got lost" case); a delay always lets it take effect.
// Thread-safety: all operations may be called from any thread.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

enum class FaultMode { kNoBody, kCode, kHttp500, kDelay, kDrop };

struct Fault {
  FaultMode mode = FaultMode::kNoBody;
  int64_t count = 1;    // requests still to be spoiled
  int64_t code = 0;     // kCode: the envelope's "code"
  int64_t delayMs = 0;  // kDelay
  bool handled = false;
};

class FaultInjector {
 public:
  static std::optional<FaultMode> modeNamed(std::string_view name);
  static std::string nameOf(FaultMode mode);

  // Replaces any fault armed for `path`.
  void arm(std::string path, Fault fault);
  // Clears the fault of one path, or all.
  void clear(std::optional<std::string_view> path = std::nullopt);
  // The fault for this request to `path`, counted off; nullopt when none is armed.
  std::optional<Fault> take(std::string_view path);
  // The armed faults, for the admin listing.
  platform::Array describe() const;

  // Waits `milliseconds` of real time, or less once shutdown() is called.
  void delay(int64_t milliseconds);
  void shutdown();

 private:
  mutable platform::Mutex mutex_;
  std::condition_variable stopped_;
  bool shuttingDown_ GUARDED_BY(mutex_) = false;
  std::map<std::string, Fault, std::less<>> faults_ GUARDED_BY(mutex_);
};
