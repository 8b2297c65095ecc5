/*
 * Runs the consent flow as a chain of tasks over state guarded by mutex_. An update or a form
 * request reads the device settings in the calling thread, then does its work on queue_; a form
 * that has to be shown hops to the main loop in showForm() and back to queue_ with the answer.
 * Each path ends in finish(), which records the call and runs the completion. An update must
 * succeed before either form can be shown. Consent also lives in a file in the device folder,
 * which answers for the status until the first update.
 */
#include "kits/ConsentInformation.h"

#include <filesystem>
#include <utility>

#include "kits/ConsentFormViewController.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "platform/device/Device.h"
#include "platform/task/MainLoop.h"

namespace kits {
namespace {

using platform::Value;

std::string consentPath(const std::string& deviceFolder) {
  return deviceFolder + "/Library/ConsentForm/consent.plist";
}

// Only "status" counts, not "answer", so a player who picked "doNotConsent" has a kept consent too
// and is not asked again. A missing file is the normal first run and is answered without going to
// the parser.
bool isConsentKept(const std::string& deviceFolder) {
  std::string path = consentPath(deviceFolder);
  if (!std::filesystem::exists(path)) return false;
  return platform::plist::readFile(path)["status"].textOr() == "obtained";
}

// A failed write is logged and not reported to the caller: the consent then holds in memory but is
// not there for a later run.
void keepConsent(const std::string& deviceFolder, const std::string& answer) {
  std::string path = consentPath(deviceFolder);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string error;
  const platform::Dictionary kept{{"status", "obtained"}, {"answer", answer}};
  if (!platform::plist::writeFile(path, kept, platform::plist::Format::kXml, &error)) {
    platform::systemLog("ConsentInformation: cannot write " + path + ": " + error);
  }
}

// What the player picks in a form: "consent" unless the device says "doNotConsent".
std::string scriptedAnswer(const platform::Device& device, std::string_view setting) {
  return device.setting(setting).textOr() == "doNotConsent" ? "doNotConsent" : "consent";
}

KitError invalidOperation(std::string message) {
  return KitError{std::string(ConsentInformation::kErrorDomain),
                  ConsentInformation::kErrorInvalidOperation, std::move(message)};
}

std::optional<KitError> scriptedError(const platform::Device& device, std::string_view setting) {
  return KitError::fromScript(std::string(ConsentInformation::kErrorDomain),
                              device.setting(setting));
}

}  // namespace

ConsentInformation& ConsentInformation::shared() {
  static platform::NoDestructor<ConsentInformation> information(
      [] { return ConsentInformation(); });
  return *information;
}

ConsentInformation::ConsentInformation() : recorder_("consent-form"), queue_("kits.consent") {}

// Callers run this on queue_ after letting go of mutex_, so a completion may call consentStatus()
// or canRequestAds(), which take the lock themselves. The record is written before the completion
// runs.
void ConsentInformation::finish(std::string_view call, platform::Dictionary arguments,
                                const std::optional<KitError>& error, Completion completion) {
  if (error) arguments.set("error", error->toDictionary());
  recorder_.record(call, arguments);
  if (completion) completion(error);
}

void ConsentInformation::requestInfoUpdate(const ConsentRequestParameters& parameters,
                                           Completion completion) {
  // The device is read now: the answer belongs to the device of the call.
  const platform::Device& device = platform::Device::current();
  std::string folder = device.folder();
  std::optional<KitError> error = scriptedError(device, "consentInfoUpdateError");
  ConsentDebugGeography geography = parameters.debugSettings.geography;
  // The setting counts only while the debug geography is kDisabled. kEea gives true and kNotEea
  // gives false, whatever "consentRequired" says.
  bool required = geography == ConsentDebugGeography::kDisabled
                      ? device.setting("consentRequired").boolValue()
                      : geography == ConsentDebugGeography::kEea;
  Value privacySetting = device.setting("consentPrivacyOptionsRequired");
  // An absent setting follows `required`, while an explicit false is kept. With kEea and no
  // setting the privacy form is required; with the setting at false it is not.
  bool privacyOptions = privacySetting.isAbsent() ? required : privacySetting.boolValue();

  queue_.async([this, folder, error, geography, required, privacyOptions,
                completion = std::move(completion)] {
    platform::Dictionary arguments{{"debugGeography", static_cast<int>(geography)}};
    // A failed update skips this whole block, so the results of an earlier successful update stay
    // in force and the record has no status.
    if (!error) {
      platform::MutexLock lock(mutex_);
      updated_ = true;
      // Where consent is not required the kept file is not consulted, so kNotRequired wins even
      // over consent given earlier.
      status_ = !required                ? ConsentStatus::kNotRequired
                : isConsentKept(folder) ? ConsentStatus::kObtained
                                        : ConsentStatus::kRequired;
      privacyOptions_ = privacyOptions ? PrivacyOptionsRequirementStatus::kRequired
                                       : PrivacyOptionsRequirementStatus::kNotRequired;
      arguments.set("consentStatus", static_cast<int>(status_));
      arguments.set("privacyOptionsRequired", privacyOptions);
    }
    finish("requestInfoUpdate", std::move(arguments), error, completion);
  });
}

// Settings and folder are read before the task is queued, so a change of device in between does
// not affect this request. State is checked inside the task instead, so the form sees the outcome
// of an update queued before it.
void ConsentInformation::presentForm(bool privacyOptions,
                                     std::shared_ptr<platform::ViewController> viewController,
                                     Completion completion) {
  const platform::Device& device = platform::Device::current();
  std::string folder = device.folder();
  std::optional<KitError> scripted = scriptedError(
      device, privacyOptions ? "consentPrivacyOptionsFormError" : "consentFormError");
  std::string answer = scriptedAnswer(
      device, privacyOptions ? "consentPrivacyOptionsFormAnswer" : "consentFormAnswer");

  queue_.async([this, privacyOptions, viewController = std::move(viewController), folder, scripted,
                answer = std::move(answer), completion = std::move(completion)]() mutable {
    std::optional<KitError> error;
    bool show = true;
    {
      platform::MutexLock lock(mutex_);
      if (privacyOptions) {
        // This also covers the time before any update, as privacyOptions_ is then kUnknown.
        if (privacyOptions_ != PrivacyOptionsRequirementStatus::kRequired) {
          error = invalidOperation("the privacy options form is not required");
        }
      } else if (!updated_) {
        error = invalidOperation("request a consent information update first");
      } else {
        // With consent obtained or not required, `show` is false and the call ends below without
        // an error and with "presented" false.
        show = status_ == ConsentStatus::kRequired;
      }
    }
    if (!error && show) {
      if (!viewController) {
        error = invalidOperation("no view controller to present the form from");
      } else if (scripted) {
        // A scripted error counts only for a form that would really be shown, and only after the
        // view controller check. If consent is already obtained, "consentFormError" has no effect.
        error = scripted;
      } else {
        platform::MainLoop::main().post(
            [this, privacyOptions, viewController = std::move(viewController),
             answer = std::move(answer), folder = std::move(folder),
             completion = std::move(completion)]() mutable {
              showForm(privacyOptions, std::move(viewController), std::move(answer),
                       std::move(folder), std::move(completion));
            });
        // The completion has been moved into the posted task and showForm() will answer it; going
        // on to finish() would record the call a second time.
        return;
      }
    }
    finish(privacyOptions ? "presentPrivacyOptionsForm" : "loadAndPresentIfRequired",
           {{"presented", false}}, error, completion);
  });
}

void ConsentInformation::showForm(bool privacyOptions,
                                  std::shared_ptr<platform::ViewController> viewController,
                                  std::string answer, std::string folder, Completion completion) {
  const char* call = privacyOptions ? "presentPrivacyOptionsForm" : "loadAndPresentIfRequired";
  auto form =
      std::make_shared<ConsentFormViewController>(privacyOptions ? "privacyOptions" : "consent");
  viewController->present(form, /*animated=*/true);
  // present() returns no result here, so the link back to the presenter tells whether the form
  // went up. It is missing, for example, when the controller already presents another screen.
  if (form->presentingViewController() != viewController) {
    // Even this failure goes back to queue_, so that completions keep to the one queue and do not
    // run on the main thread.
    queue_.async([this, call, completion = std::move(completion)] {
      finish(call, {{"presented", false}},
             invalidOperation("the view controller cannot present the form"), completion);
    });
    return;
  }
  // The player has answered: the form goes away, then the kit answers on its own queue.
  form->dismiss(/*animated=*/true, [this, call, answer = std::move(answer),
                                    folder = std::move(folder),
                                    completion = std::move(completion)]() mutable {
    queue_.async([this, call, answer = std::move(answer),
                  folder = std::move(folder), completion = std::move(completion)] {
      {
        platform::MutexLock lock(mutex_);
        // kNotRequired is left alone: a privacy form can be required by its own setting where
        // consent is not, and answering it must not alter that status. The answer is still kept in
        // the file.
        if (status_ != ConsentStatus::kNotRequired) status_ = ConsentStatus::kObtained;
        // Written before finish(), so the file has been dealt with by the time the completion
        // runs.
        keepConsent(folder, answer);
      }
      finish(call, {{"presented", true}, {"answer", answer}}, std::nullopt, completion);
    });
  });
}

ConsentStatus ConsentInformation::consentStatus() const {
  {
    platform::MutexLock lock(mutex_);
    // After an update the state in memory decides and the file is no longer read. The lock is
    // released before the file access below.
    if (updated_) return status_;
  }
  return isConsentKept(platform::Device::current().folder()) ? ConsentStatus::kObtained
                                                              : ConsentStatus::kUnknown;
}

PrivacyOptionsRequirementStatus ConsentInformation::privacyOptionsRequirementStatus() const {
  platform::MutexLock lock(mutex_);
  return privacyOptions_;
}

// Obtained means that the player has answered, so this is true after "doNotConsent" as well.
// kUnknown and kRequired give false.
bool ConsentInformation::canRequestAds() const {
  ConsentStatus status = consentStatus();
  return status == ConsentStatus::kObtained || status == ConsentStatus::kNotRequired;
}

// Both the state and the file have to go: with the file left, consentStatus() would report
// kObtained again. mutex_ is not taken here because resetForTesting() locks it itself. The error
// code keeps a failed removal from throwing.
void ConsentInformation::reset() {
  resetForTesting();
  std::error_code ec;
  std::filesystem::remove(consentPath(platform::Device::current().folder()), ec);
  recorder_.record("reset");
}

void ConsentInformation::resetForTesting() {
  platform::MutexLock lock(mutex_);
  // With updated_ false, consentStatus() turns to the file again, so kept consent shows as
  // kObtained just as in a new process.
  updated_ = false;
  status_ = ConsentStatus::kUnknown;
  privacyOptions_ = PrivacyOptionsRequirementStatus::kUnknown;
}

}  // namespace kits
