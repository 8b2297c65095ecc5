/*
 * Runs the feed dialog: show() checks the content, then whether the mode can be used, puts a
 * screen up briefly if it has a view controller, and leaves the outcome to the base class. Both
 * refusals and answers end there, so the delegate is told in the same way whatever show() returns.
 */
#include "kits/FacebookShareDialog.h"

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace kits {
namespace {

const char* modeName(FacebookShareDialogMode mode) {
  switch (mode) {
    case FacebookShareDialogMode::kAutomatic:
      return "automatic";
    case FacebookShareDialogMode::kNative:
      return "native";
    case FacebookShareDialogMode::kBrowser:
      return "browser";
  }
  // Reached only for a value outside the enumerators.
  return "automatic";
}

// The dialog's screen over the app while the player decides.
class FacebookShareDialogViewController : public platform::ViewController {
 public:
  std::string className() const override { return "FacebookShareDialogViewController"; }
};

}  // namespace

FacebookShareDialog::FacebookShareDialog(
    std::shared_ptr<platform::ViewController> fromViewController,
    std::optional<FacebookShareContent> content, std::weak_ptr<FacebookSharingDelegate> delegate)
    : FacebookSharer(std::move(content), std::move(delegate)),
      fromViewController_(std::move(fromViewController)) {}

bool FacebookShareDialog::isFacebookAppInstalled() {
  return platform::Application::shared().canOpenURL(platform::Url{"fbapi://"});
}

bool FacebookShareDialog::canShow() const {
  // Looks at the mode alone, not the content, so show() can still return false after this returned
  // true. Automatic mode passes without the app, and the record keeps "automatic" rather than the
  // way it resolved.
  return mode_ != FacebookShareDialogMode::kNative || isFacebookAppInstalled();
}

bool FacebookShareDialog::show() {
  platform::Dictionary details{{"dialog", "feed"},
                               {"mode", modeName(mode_)},
                               {"viewController", fromViewController_ != nullptr}};
  // Content comes first: invalid content in native mode without the app reports the content error,
  // not the error-less failure below.
  if (!shareContent() || !isValidShareContent(*shareContent())) {
    failWithoutShowing(std::move(details), invalidContentError());
    return false;
  }
  if (!canShow()) {
    failWithoutShowing(std::move(details), std::nullopt);
    return false;
  }
  if (fromViewController_) {
    // The player answers at once: the screen comes and goes before the outcome is told.
    auto screen = std::make_shared<FacebookShareDialogViewController>();
    fromViewController_->present(screen, /*animated=*/true);
    // Read between present and dismiss, while the screen is meant to be up. The result is only
    // recorded; the answer is played even when it is false. Without a view controller the key is
    // absent.
    details.set("presented", screen->presentingViewController() == fromViewController_);
    screen->dismiss(/*animated=*/true);
  }
  playAnswer(std::move(details));
  return true;
}

}  // namespace kits
