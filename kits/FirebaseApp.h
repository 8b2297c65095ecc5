#pragma once
// FirebaseApp: stand-in for the app-services client: configured once from the service property
// list in the main bundle, then it takes analytics events; crash-report collection is a switch.
//
// Contract:
// - configure() reads <main bundle>/GoogleService-Info.plist. It throws std::runtime_error when
//   the list is missing or is not a dictionary, and when the client is configured already (a
//   caller keeps its own started flag). The switch may be set before or after configure().
// - logEvent() before configure() changes nothing (the client drops it). After it, the event is
//   taken, or, when the device script says so, std::runtime_error is thrown with the scripted
//   reason, as the client raises on events it cannot take.
// - Every call is recorded in <device>/kits/firebase.jsonl (KitRecorder), with "ignored" or
//   "error" giving the reason when the call changed nothing:
//     setCrashCollectionEnabled {"enabled"}   configure {"servicePropertyList"}
//     logEvent {"event", "parameters"}
//   An event name left out (absent) is left out of the record.
//
// Scripting surface:
//   the file GoogleService-Info.plist in the main bundle (its presence starts the client);
//   device setting "firebaseEventFailure" (text): every event of a configured client throws
//   with this reason.
// Thread-safety: every member may be called from any thread.

#include <mutex>
#include <string>
#include <string_view>

#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

class FirebaseApp {
 public:
  static constexpr std::string_view kServicePropertyListName = "GoogleService-Info";
  static constexpr std::string_view kServicePropertyListType = "plist";

  static FirebaseApp& shared();

  void setCrashCollectionEnabled(bool enabled);
  void configure();
  void logEvent(const platform::Value& event, const platform::Dictionary& parameters);

  bool isCrashCollectionEnabled() const;
  bool isConfigured() const;
  // The service property list as configure() read it; empty before.
  platform::Dictionary options() const;

  // Back to the state of a fresh process (not configured, collection off). Records stay.
  void resetForTesting();

 private:
  FirebaseApp();
  // Records the failed call and throws `reason`. Called with mutex_ held.
  [[noreturn]] void failLocked(std::string_view call, platform::Dictionary arguments,
                               const std::string& reason) const;

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool crashCollectionEnabled_ GUARDED_BY(mutex_) = false;  // like the fields below
  bool configured_ = false;
  platform::Dictionary options_;
};

}  // namespace kits
