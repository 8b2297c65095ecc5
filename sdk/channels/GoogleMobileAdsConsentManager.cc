/*
 * Chains the consent kit's asynchronous calls and passes their result to one completion. Gathering
 * first updates the consent information and, only if that succeeds, goes on to the form; either
 * stage can end the chain. The query methods keep no copy of their own and ask the kit on each
 * call.
 */
#include "sdk/channels/GoogleMobileAdsConsentManager.h"

#include <utility>

#include "kits/ConsentForm.h"
#include "kits/ConsentInformation.h"
#include "platform/base/NoDestructor.h"

GoogleMobileAdsConsentManager& GoogleMobileAdsConsentManager::sharedInstance() {
  static platform::NoDestructor<GoogleMobileAdsConsentManager> instance(
      [] { return GoogleMobileAdsConsentManager(); });
  return *instance;
}

void GoogleMobileAdsConsentManager::gatherConsentFromConsentPresentationViewController(
    std::shared_ptr<platform::ViewController> viewController,
    Completion consentGatheringComplete) {
  kits::ConsentRequestParameters parameters;
  parameters.debugSettings = kits::ConsentDebugSettings{};
  // The closure owns the view controller and the completion, because both are needed after this
  // method has returned.
  kits::ConsentInformation::shared().requestInfoUpdate(
      parameters, [viewController = std::move(viewController),
                   consentGatheringComplete = std::move(consentGatheringComplete)](
                      const std::optional<kits::KitError>& error) {
        if (error) {
          // Ends the chain: without this return the completion would run again after the form.
          if (consentGatheringComplete) consentGatheringComplete(error);
          return;
        }
        // The completion gets an empty optional when this stage ends without an error.
        kits::ConsentForm::loadAndPresentIfRequired(
            viewController, [consentGatheringComplete](const std::optional<kits::KitError>& formError) {
              if (consentGatheringComplete) consentGatheringComplete(formError);
            });
      });
}

void GoogleMobileAdsConsentManager::presentPrivacyOptionsFormFromViewController(
    std::shared_ptr<platform::ViewController> viewController, Completion completionHandler) {
  kits::ConsentForm::presentPrivacyOptionsForm(
      std::move(viewController),
      [completionHandler = std::move(completionHandler)](const std::optional<kits::KitError>& error) {
        if (completionHandler) completionHandler(error);
      });
}

// Any status other than kRequired gives false.
bool GoogleMobileAdsConsentManager::isPrivacyOptionsRequired() const {
  return kits::ConsentInformation::shared().privacyOptionsRequirementStatus() ==
         kits::PrivacyOptionsRequirementStatus::kRequired;
}

bool GoogleMobileAdsConsentManager::canRequestAds() const {
  return kits::ConsentInformation::shared().canRequestAds();
}
