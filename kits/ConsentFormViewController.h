#pragma once
// The consent kit's form screen, as presented over the app: it only names its form, so that the
// application's records tell which one reached the screen.
// Thread-safety: main thread only, like every view controller; make it with std::make_shared.

#include <string>

#include "platform/ui/ViewController.h"

namespace kits {

class ConsentFormViewController : public platform::ViewController {
 public:
  // "consent" or "privacyOptions".
  explicit ConsentFormViewController(std::string form) : form_(std::move(form)) {}

  std::string className() const override { return "ConsentFormViewController"; }
  const std::string& form() const { return form_; }

 protected:
  platform::Dictionary presentationDetails() const override { return {{"form", form_}}; }

 private:
  const std::string form_;
};

}  // namespace kits
