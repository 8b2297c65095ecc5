/*
 * Both forms go through ConsentInformation::presentForm(), whose first argument picks the form:
 * false for the consent form, true for the privacy options. State, checks and records live there,
 * so nothing is kept here.
 */
#include "kits/ConsentForm.h"

#include <utility>

namespace kits {

void ConsentForm::loadAndPresentIfRequired(std::shared_ptr<platform::ViewController> viewController,
                                           ConsentInformation::Completion completion) {
  ConsentInformation::shared().presentForm(false, std::move(viewController),
                                           std::move(completion));
}

void ConsentForm::presentPrivacyOptionsForm(std::shared_ptr<platform::ViewController> viewController,
                                            ConsentInformation::Completion completion) {
  ConsentInformation::shared().presentForm(true, std::move(viewController),
                                           std::move(completion));
}

}  // namespace kits
