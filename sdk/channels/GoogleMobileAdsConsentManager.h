#pragma once
// A thin wrapper over the privacy-consent kit: gathers consent (an information update, then the
// consent form when the kit requires it), shows the privacy-options form, and reports the kit's
// privacy-options requirement and can-request-ads answers.
//
// Contract: the completions run later on the kit's own thread, once, with the kit's error or
// none; an update error skips the form. No debug settings are made: no test devices and no debug
// geography.
// Thread-safety: stateless; callable from any thread. The view controllers are only handed to
// the kit, which does not touch them off the main thread.

#include <functional>
#include <memory>
#include <optional>

#include "kits/KitError.h"

namespace platform {
class ViewController;
}

class GoogleMobileAdsConsentManager {
 public:
  using Completion = std::function<void(const std::optional<kits::KitError>& error)>;

  static GoogleMobileAdsConsentManager& sharedInstance();

  GoogleMobileAdsConsentManager(const GoogleMobileAdsConsentManager&) = delete;
  GoogleMobileAdsConsentManager& operator=(const GoogleMobileAdsConsentManager&) = delete;

  void gatherConsentFromConsentPresentationViewController(
      std::shared_ptr<platform::ViewController> viewController,
      Completion consentGatheringComplete);
  void presentPrivacyOptionsFormFromViewController(
      std::shared_ptr<platform::ViewController> viewController, Completion completionHandler);
  // The kit's privacy-options requirement status is "required".
  bool isPrivacyOptionsRequired() const;
  bool canRequestAds() const;

 private:
  GoogleMobileAdsConsentManager() = default;
};
