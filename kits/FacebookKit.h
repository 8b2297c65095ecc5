#pragma once
// FacebookKit: stand-in for the core of the Facebook kit: the launch hand-off, opened URLs and
// the kit's settings. The kit's other parts (FacebookAppEvents; login and sharing) live in files
// of their own, and every part records into the one file <device>/kits/facebook.jsonl.
//
// Contract:
// - Every call is recorded (KitRecorder) under kFacebookKitName:
//     didFinishLaunching {"launchOptions"}   openURL {"url", "options", "handled"}
//     setAdvertiserTrackingEnabled / setAutoLogAppEventsEnabled /
//     setAdvertiserIDCollectionEnabled {"enabled"}
// - openURL() answers whether the URL is the kit's own: its text begins with "fb".
// - The settings start off, as in a fresh process, and only record and report here.
// Thread-safety: every member may be called from any thread.

#include <mutex>
#include <string_view>

#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace kits {

// The recorder name shared by every part of the Facebook kit.
inline constexpr std::string_view kFacebookKitName = "facebook";

class FacebookKit {
 public:
  static FacebookKit& shared();

  void didFinishLaunching(const platform::Dictionary& launchOptions);
  bool openURL(const platform::Url& url, const platform::Dictionary& options = {});

  void setAdvertiserTrackingEnabled(bool enabled);
  void setAutoLogAppEventsEnabled(bool enabled);
  void setAdvertiserIDCollectionEnabled(bool enabled);

  bool isLaunched() const;
  bool isAdvertiserTrackingEnabled() const;
  bool isAutoLogAppEventsEnabled() const;
  bool isAdvertiserIDCollectionEnabled() const;

  // Back to the state of a fresh process (not launched, settings off). Records stay.
  void resetForTesting();

 private:
  FacebookKit();
  // Sets one switch under mutex_ and records the call.
  void setSwitch(bool FacebookKit::*field, std::string_view call, bool enabled);

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool launched_ GUARDED_BY(mutex_) = false;  // like the switches below
  bool advertiserTrackingEnabled_ = false;
  bool autoLogAppEventsEnabled_ = false;
  bool advertiserIDCollectionEnabled_ = false;
};

}  // namespace kits
