#pragma once
// The least a host of the Unity runtime stand-in can be, for the benchmarks to set the app
// against: answers every call at once with "", takes every device event, runs the runtime's
// frames on a loop of its own on the calling thread, and ends when the runtime finishes.
// Run it as `PROGRAM --minimal-loader FRAMEWORK --game-script FILE --transcript FILE`.
// Not thread-safe beyond what the host table needs; one run per process.

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "runtime/UnityRuntimeInterface.h"

extern "C" const char __executable_start[];

namespace bench {

class MinimalLoader {
 public:
  // argv[2] is the framework; the rest are the runtime's arguments.
  static int run(int argc, char** argv) {
    void* library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    auto getInstance = library ? reinterpret_cast<UnityFrameworkGetInstanceFunction>(
                                     dlsym(library, UNITY_RUNTIME_INSTANCE_SYMBOL))
                               : nullptr;
    if (getInstance == nullptr) {
      std::fprintf(stderr, "minimal loader: cannot load %s\n", argv[2]);
      return 1;
    }
    const UnityRuntimeInterface* runtime = getInstance();
    runtime->setExecuteHeader(__executable_start);
    runtime->setDataBundleId(UNITY_RUNTIME_BUNDLE_IDENTIFIER);
    runtime->runEmbedded(argc - 2, argv + 2, "null", &kHost);
    runtime->applicationEvent(kUnityApplicationDidBecomeActive);
    const int code = loop().run();
    runtime->applicationEvent(kUnityApplicationWillTerminate);
    return code;
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Frame {
    UnityFrameFunction function;
    void* data;
    uint64_t ticket;
  };

  // Runs frames when due until finish().
  int run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (done_) return exitCode_;
      if (frames_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const auto due = frames_.begin()->first;
      if (Clock::now() < due) {
        changed_.wait_until(lock, due);
        continue;
      }
      const Frame frame = frames_.begin()->second;
      frames_.erase(frames_.begin());
      lock.unlock();
      frame.function(frame.data, frame.ticket);
      lock.lock();
    }
  }

  static MinimalLoader& loop() {
    static MinimalLoader instance;
    return instance;
  }

  static const UnityHostTable kHost;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::multimap<Clock::time_point, Frame> frames_;  // guarded by mutex_
  bool done_ = false;                               // guarded by mutex_
  int exitCode_ = 0;                                // guarded by mutex_
};

inline const UnityHostTable MinimalLoader::kHost = {
    .context = nullptr,
    .callClassOperation = [](void*, const char*, const char*, const char*, UnityTextSink answer, void* sink) {
      answer(sink, "\"\"");
      return 0;
    },
    .postDeviceEvent = [](void*, const char*, const char*, UnityTextSink, void*) { return 0; },
    .createWindow = [](void*) {},
    .showWindow = [](void*) {},
    .log = [](void*, const char*) {},
    .report = [](void*, const char* line) { std::fprintf(stderr, "%s\n", line); },
    .finish =
        [](void*, int code) {
          MinimalLoader& self = loop();
          std::lock_guard lock(self.mutex_);
          self.done_ = true;
          self.exitCode_ = code;
          self.changed_.notify_all();
        },
    .scheduleFrame =
        [](void*, double delaySeconds, UnityFrameFunction function, void* data, uint64_t ticket) {
          MinimalLoader& self = loop();
          const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(delaySeconds));
          std::lock_guard lock(self.mutex_);
          self.frames_.emplace(due, Frame{function, data, ticket});
          self.changed_.notify_all();
        },
};

}  // namespace bench
