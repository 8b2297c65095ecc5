#pragma once
// ConsentForm: the privacy-consent kit's two forms, shown over the app's top view controller
// for the consent of ConsentInformation::shared() (see there for the answers, the threads and
// the scripting surface).
//
// Contract:
// - loadAndPresentIfRequired(): after an update that found consent required and not yet
//   given, loads the consent form and shows it; the user's answer makes the consent obtained.
//   Otherwise it shows nothing and succeeds; before any update it fails with
//   kErrorInvalidOperation.
// - presentPrivacyOptionsForm(): shows the privacy-options form, which succeeds only while
//   ConsentInformation reports the privacy-options form as required (else
//   kErrorInvalidOperation).
// - A form that must be shown without a view controller, or over one that already presents
//   another screen, fails with kErrorInvalidOperation.
// Thread-safety: may be called from any thread.

#include <memory>

#include "kits/ConsentInformation.h"

namespace platform {
class ViewController;
}

namespace kits {

class ConsentForm {
 public:
  static void loadAndPresentIfRequired(std::shared_ptr<platform::ViewController> viewController,
                                       ConsentInformation::Completion completion);
  static void presentPrivacyOptionsForm(std::shared_ptr<platform::ViewController> viewController,
                                        ConsentInformation::Completion completion);
};

}  // namespace kits
