#pragma once
// SupportKit: stand-in for the customer-support kit. The app starts it with its API key,
// domain and app id; the kit then says when it is ready, reports links the player taps in the
// support screen and polls the count of unread support messages. It keeps the player's user
// information, shows support screens and speaks the language it is told.
//
// Contract:
// - Callbacks are plain functions, as the kit's interface is C. They run on the kit's own
//   serial queue (callbackThreadForTesting()), never inside the call that caused them.
// - init() with a non-blank API key, domain and app id makes the kit ready: the ready callback
//   is called once per init(), the one set then or, when none is set yet, the next one set. A
//   blank or missing value is refused with one system log line and the kit does not become
//   ready.
// - startUnreadMessageCountPolling() (once ready) reports the count at once and then every
//   kUnreadPollSeconds on Clock::current(), a count of 0 included; a later start replaces the
//   callback and restarts the polling. The count comes from the device setting
//   "supportUnreadCount" (number, default 0).
// - show() before any init() throws std::logic_error, as the kit raises for a screen it cannot
//   open.
// - Calls are recorded in <device>/kits/support.jsonl (KitRecorder). The API key is a service
//   key: records show only whether one was given.
//     init {"apiKey": "<hidden>" or "", "domain", "appId", "ready"}   enableLogging {"enabled"}
//     updateUserInfo {"userId", "userName", "serverId", "tags" (only when set)}
//     show {"entranceId", "welcomeMessage"}   updateSDKLanguage {"language"}
//     startUnreadMessageCountPolling {}   specificUrlClicked {"url" (absent when none)}
// - show() puts the support screen (a SupportViewController, recorded as kRecordPresent) over
//   the top view controller of the application's key window, on the main loop; without one,
//   a system log line says so and nothing is shown. The screen stays until the player taps a
//   link: the device setting "supportLinkTap" {"url" (absent: a link without address),
//   "after" (seconds once shown, default 0)} taps one, reported like
//   clickSpecificUrlForTesting(), and the screen is dismissed.
// Scripting surface: the device settings above, clickSpecificUrlForTesting() and
// resetForTesting().
// Thread-safety: every member may be called from any thread, callbacks included.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "kits/KitRecorder.h"
#include "kits/SupportConfig.h"
#include "platform/base/Mutex.h"
#include "platform/task/Queues.h"

namespace kits {

using SupportInitializedCallback = void (*)();
using SupportSpecificUrlCallback = void (*)(const char* url);  // null when the link has none
using SupportUnreadCountCallback = void (*)(int count);

class SupportKit {
 public:
  static constexpr char kVersion[] = "4.3.2";
  static constexpr double kUnreadPollSeconds = 300;

  static SupportKit& shared();

  void init(const std::optional<std::string>& apiKey, const std::optional<std::string>& domainName,
            const std::optional<std::string>& appId);
  void setOnInitializedCallback(SupportInitializedCallback callback);
  // The kit's own console output: while on (as at start), the kit writes a system log line
  // "SupportKit | ..." for each thing it does.
  void enableLogging(bool enabled);
  static std::string sdkVersion() { return kVersion; }
  void setOnSpecificUrlClickedCallback(SupportSpecificUrlCallback callback);
  void startUnreadMessageCountPolling(SupportUnreadCountCallback callback);
  void updateUserInfo(const SupportUserConfig& config);
  void show(const SupportApiConfig& config);
  void updateSDKLanguage(const std::string& language);

  // Scripting surface.
  // The player taps a link in the support screen (none: a link without address). False when
  // no link callback is set, so nothing is reported.
  bool clickSpecificUrlForTesting(std::optional<std::string> url);
  // The thread the callbacks run on.
  std::thread::id callbackThreadForTesting();
  // Back to a fresh process: not started, no callbacks, no polling, logging on. Records stay.
  void resetForTesting();

 private:
  SupportKit();
  // One poll of the polling run `run`; re-arms itself while `run` is the current one.
  void poll(uint64_t run);
  // Calls the ready callback for the latest init(), once one is set.
  void deliverReady();
  // Main thread: the support screen of `entranceId` over the app's top view controller.
  void presentScreen(const std::string& entranceId);
  void debugLog(const std::string& line) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool started_ GUARDED_BY(mutex_) = false;  // like the fields below: init() was called
  bool ready_ = false;         // the last init() had every value
  bool readyPending_ = false;  // its ready callback is still to be called
  bool logging_ = true;
  uint64_t pollRun_ = 0;  // the current polling run; 0 when none
  SupportInitializedCallback onInitialized_ = nullptr;
  SupportSpecificUrlCallback onSpecificUrl_ = nullptr;
  SupportUnreadCountCallback onUnreadCount_ = nullptr;
  // Last: destroyed first, so that no task of it runs on a half-destroyed kit.
  platform::SerialQueue queue_;
};

}  // namespace kits
