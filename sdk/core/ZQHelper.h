#pragma once
// The SDK's log line, its log files, the time stamps of requests and reports, and the top-most
// view controller.
//
// Contract:
// - log() prints "\nZQPublicSDK <mm:ss.SSS local time> <function> row.<line>: <message>\n" to
//   standard output, only while the shared state's canlog switch is on; otherwise it costs the
//   switch test alone. Every SDK log line goes through ZQ_LOG(message).
// - logFileSetup() runs once per launch: when standard output is no terminal, it redirects
//   standard output and error into <Documents>/zq_log/<yyyyMMddHHmm>.txt (see ZQLogFiles) and
//   logs "start record logs". Failures are not reported.
// - The time stamps read the device clock (platform::Clock::current()), getServerTime() the SDK
//   clock of the shared state.
// Thread-safety: log() and the time stamps are callable from any thread (lines of different
// threads are each written whole); the time formatter of the log line is made once, on the first
// printed line. logFileSetup() and getViewCtrl() belong to the main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ViewController;
}

class ZQHelper {
 public:
  // The instance exists for the process; no operation needs it.
  static ZQHelper& singleton();

  // `func` is the caller's name or its full signature (ZQ_LOG passes __PRETTY_FUNCTION__); the
  // line shows the name ZQLogFunctionName() makes of it.
  static void log(const std::string& message, int line, const char* func);
  static void logFileSetup();
  // Local Unix time in whole seconds (fraction dropped).
  static int64_t getTimeStampLong();
  static std::string getTimeStampStr();
  // The SDK clock as decimal text: the "timestamp" of signed requests.
  static std::string getServerTime();
  // The top-most view controller under the key window's root; null when the walk ends at a
  // navigation or tab-bar controller without a visible or selected one, or there is no root.
  static std::shared_ptr<platform::ViewController> getViewCtrl();

 private:
  ZQHelper() = default;
};

#define ZQ_LOG(message) ZQHelper::log((message), __LINE__, __PRETTY_FUNCTION__)
