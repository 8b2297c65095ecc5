#include "kits/FacebookShareDialog.h"

#include <utility>

#include "platform/ui/Application.h"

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
  return "automatic";
}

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
  return mode_ != FacebookShareDialogMode::kNative || isFacebookAppInstalled();
}

bool FacebookShareDialog::show() {
  platform::Dictionary details{{"dialog", "feed"},
                               {"mode", modeName(mode_)},
                               {"viewController", fromViewController_ != nullptr}};
  if (!shareContent() || !isValidShareContent(*shareContent())) {
    failWithoutShowing(std::move(details), invalidContentError());
    return false;
  }
  if (!canShow()) {
    failWithoutShowing(std::move(details), std::nullopt);
    return false;
  }
  playAnswer(std::move(details));
  return true;
}

}  // namespace kits
