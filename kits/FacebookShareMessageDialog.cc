/*
 * Runs the Messenger dialog, which has no view controller and no screen of its own here. show()
 * relies on canShow() for its checks, then passes the outcome to the base class to record and
 * deliver.
 */
#include "kits/FacebookShareMessageDialog.h"

#include <utility>

#include "platform/ui/Application.h"

namespace kits {

FacebookShareMessageDialog::FacebookShareMessageDialog(
    std::optional<FacebookShareContent> content, std::weak_ptr<FacebookSharingDelegate> delegate)
    : FacebookSharer(std::move(content), std::move(delegate)) {}

bool FacebookShareMessageDialog::isMessengerInstalled() {
  return platform::Application::shared().canOpenURL(platform::Url{"fb-messenger-share-api://"});
}

bool FacebookShareMessageDialog::canShow() const {
  // The presence test must precede the dereferences. Valid media content, such as one photo with
  // an image, is still turned down by the last test.
  return isMessengerInstalled() && shareContent() && isValidShareContent(*shareContent()) &&
         !std::holds_alternative<FacebookShareMediaContent>(*shareContent());
}

bool FacebookShareMessageDialog::show() {
  platform::Dictionary details{{"dialog", "messenger"}};
  if (!canShow()) {
    // A missing Messenger, missing content and unsuitable content all give this same error.
    failWithoutShowing(std::move(details), invalidContentError());
    return false;
  }
  playAnswer(std::move(details));
  return true;
}

}  // namespace kits
