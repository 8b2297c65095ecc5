#pragma once
// FacebookAppEvents: the app-event part of the Facebook kit (FacebookKit.h): app activation,
// named events and purchases, each sent with the app-events user id of that moment.
//
// Contract:
// - Every call is recorded under kFacebookKitName, with "userID" when one is set:
//     setUserID {"userID"}   activateApp {}   logEvent {"event", "parameters"}
//     logPurchase {"amount", "currency", "parameters"}
//   An event name or currency left out (absent) is left out of the record.
// - No call fails: the kit queues and sends events on its own.
// Thread-safety: every member may be called from any thread.

#include <mutex>
#include <string>

#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

class FacebookAppEvents {
 public:
  static FacebookAppEvents& shared();

  // An empty id clears it.
  void setUserID(const std::string& userID);
  std::string userID() const;

  void activateApp();
  void logEvent(const platform::Value& event, const platform::Dictionary& parameters = {});
  void logPurchase(double amount, const platform::Value& currency,
                   const platform::Dictionary& parameters = {});

  // Back to the state of a fresh process (no user id). Records stay.
  void resetForTesting();

 private:
  FacebookAppEvents();
  // Adds the user id and records. Called with mutex_ held.
  void recordLocked(std::string_view call, platform::Dictionary arguments) const REQUIRES(mutex_);

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  std::string userID_ GUARDED_BY(mutex_);
};

}  // namespace kits
