#pragma once
// AttributionTracker: stand-in for the install-attribution tracker. It is given a developer key
// and the app's store id, started (after the player's consent), and then attributes events and
// opened URLs to this install, which it names by its own device id.
//
// Contract:
// - start() succeeds when a developer key and an app id are set and the device script has no
//   start error; then the tracker is started. A failed start leaves it as it was.
// - start() and logEvent() answer through their completion, later, on the main queue, never
//   inside the call: success gives {"status": "ok"} and no error; failure an empty dictionary
//   and the error. logEvent() before a successful start fails with kErrorNotStarted.
// - deviceId() is the same text for the life of the device folder: the device setting
//   "attributionDeviceId" when it is a non-empty text, else an id made on first use
//   ("<milliseconds>-<19 digits>") and kept in <device>/kits/attribution-device-id.
// - Every call is recorded in <device>/kits/attribution.jsonl (KitRecorder), failures with
//   their "error". The developer key is a secret: records show only whether one is set.
//     setDevKey {"devKey": "<hidden>" or ""}   setAppId {"appId"}   setDebug {"enabled"}
//     start {"appId", "debug"}   logEvent {"event", "values"}   handleOpenURL {"url", "options"}
//   An event name left out (absent) is left out of the record.
//
// Scripting surface (device settings, see platform::Device::setSettingForTesting):
//   "attributionDeviceId"    text: the device id to report
//   "attributionStartError"  {"code", "message"}: every start fails with this error
//   "attributionEventError"  {"code", "message"}: every event of a started tracker fails so
// Thread-safety: every member may be called from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

class AttributionTracker {
 public:
  // (answer, error): the error is set when the call failed.
  using Completion =
      std::function<void(const platform::Dictionary& answer, const std::optional<KitError>& error)>;

  static constexpr std::string_view kErrorDomain = "attribution";
  static constexpr int64_t kErrorNotConfigured = 1;  // start without developer key or app id
  static constexpr int64_t kErrorNotStarted = 2;     // event before a successful start

  static AttributionTracker& shared();

  void setDevKey(const std::string& devKey);
  void setAppId(const std::string& appId);
  // Verbose output of the tracker itself; recorded, no other effect here.
  void setDebug(bool enabled);
  void start(Completion completion = {});
  void logEvent(const platform::Value& event, const platform::Dictionary& values,
                Completion completion = {});
  void handleOpenURL(const platform::Url& url, const platform::Dictionary& options = {});
  std::string deviceId() const;

  bool isStarted() const;
  std::string devKey() const;
  std::string appId() const;
  bool isDebug() const;

  // Back to the state of a fresh process (no keys, not started). Records and the kept device
  // id stay, as they live in the device folder.
  void resetForTesting();

 private:
  AttributionTracker();
  // Hands the outcome to `completion` on the main queue; the error, if any, is added to the
  // record.
  void finish(std::string_view call, platform::Dictionary arguments,
              const std::optional<KitError>& error, Completion completion) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  std::string devKey_ GUARDED_BY(mutex_);  // like the fields below
  std::string appId_;
  bool debug_ = false;
  bool started_ = false;
};

}  // namespace kits
