#pragma once
// ConsentInformation: stand-in for the privacy-consent kit's consent information. The app asks
// it for an update (is consent required where this device is, was it given already?), then has
// ConsentForm show the consent form when required, and later the privacy-options form through
// which the user can change the answer.
//
// Contract:
// - requestInfoUpdate() and the forms of ConsentForm answer through their completion, later,
//   on the kit's own serial queue, never inside the call. A failed update changes
//   nothing.
// - Before the first successful update of the process, consentStatus() is kObtained when
//   consent given in an earlier run is kept, else kUnknown, and the privacy-options status is
//   kUnknown. After it: kNotRequired where consent is not required, else kObtained or
//   kRequired.
// - Consent given through a form is kept in <device>/Library/ConsentForm/consent.plist and
//   holds for later runs; reset() forgets it.
// - canRequestAds() is true exactly when consent is obtained or not required.
// - Every call is recorded in <device>/kits/consent-form.jsonl (KitRecorder), failures with
//   their "error":
//     requestInfoUpdate {"debugGeography", "consentStatus", "privacyOptionsRequired"}
//     loadAndPresentIfRequired {"presented"}   presentPrivacyOptionsForm {"presented"}   reset {}
//
// Scripting surface (device settings, see platform::Device::setSettingForTesting):
//   "consentRequired"                 bool: consent is required where the device is
//                                     (default false); a debug geography overrides it
//   "consentPrivacyOptionsRequired"   bool: the privacy-options form is required (default: as
//                                     "consentRequired")
//   "consentInfoUpdateError"          {"code", "message"}: every update fails so
//   "consentFormError"                {"code", "message"}: a consent form that is required fails
//                                     to load
//   "consentPrivacyOptionsFormError"  {"code", "message"}: the privacy-options form fails so
//   "consentFormAnswer"               what the player picks in the consent form: "consent" (the
//                                     default) or "doNotConsent"
//   "consentPrivacyOptionsFormAnswer" the same for the privacy-options form
// A form is shown on the main thread over the given view controller (an application record
// kRecordPresent of a ConsentFormViewController), answered as scripted and dismissed; then its
// completion runs. Either answer makes the consent obtained (the player has chosen); the
// answer is kept with it and recorded ("answer").
// Thread-safety: every member may be called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "kits/KitError.h"
#include "kits/KitRecorder.h"
#include "platform/base/Mutex.h"
#include "platform/task/Queues.h"

namespace platform {
class ViewController;
}

namespace kits {

enum class ConsentStatus : int { kUnknown = 0, kRequired = 1, kNotRequired = 2, kObtained = 3 };
enum class PrivacyOptionsRequirementStatus : int { kUnknown = 0, kRequired = 1, kNotRequired = 2 };

// Where the kit pretends the device is, for trying the flow out.
enum class ConsentDebugGeography : int { kDisabled = 0, kEea = 1, kNotEea = 2 };

struct ConsentDebugSettings {
  ConsentDebugGeography geography = ConsentDebugGeography::kDisabled;
};

struct ConsentRequestParameters {
  ConsentDebugSettings debugSettings;
};

class ConsentInformation {
 public:
  using Completion = std::function<void(const std::optional<KitError>& error)>;

  static constexpr std::string_view kErrorDomain = "consent";
  // A form before any update, without a view controller to show it from, or a privacy-options
  // form that is not required.
  static constexpr int64_t kErrorInvalidOperation = 3;

  static ConsentInformation& shared();

  void requestInfoUpdate(const ConsentRequestParameters& parameters, Completion completion);
  ConsentStatus consentStatus() const;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const;
  bool canRequestAds() const;
  // Forgets the consent, the kept one included; the next update starts afresh.
  void reset();

  // Back to the state of a fresh process (no update yet). Kept consent and records stay, as they
  // live in the device folder.
  void resetForTesting();

 private:
  friend class ConsentForm;

  ConsentInformation();
  // The forms of ConsentForm; `privacyOptions` picks the privacy-options form. The view
  // controller is touched only on the main thread.
  void presentForm(bool privacyOptions, std::shared_ptr<platform::ViewController> viewController,
                   Completion completion);
  // Main thread: shows the form over `viewController`, takes the player's `answer` and
  // dismisses it; then, on queue_, keeps the consent and finishes.
  void showForm(bool privacyOptions, std::shared_ptr<platform::ViewController> viewController,
                std::string answer, std::string folder, Completion completion);
  // Answers `completion` on queue_ after recording `call` (with the error, if any).
  void finish(std::string_view call, platform::Dictionary arguments,
              const std::optional<KitError>& error, Completion completion);

  const KitRecorder recorder_;
  mutable platform::Mutex mutex_;
  bool updated_ GUARDED_BY(mutex_) = false;  // like the fields below
  ConsentStatus status_ = ConsentStatus::kUnknown;
  PrivacyOptionsRequirementStatus privacyOptions_ = PrivacyOptionsRequirementStatus::kUnknown;
  // Last: destroyed first, so that no task of it runs on a half-destroyed object.
  platform::SerialQueue queue_;
};

}  // namespace kits
