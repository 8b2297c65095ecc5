#pragma once
// FacebookShareDialog: the Facebook kit's feed share dialog, shown from a view controller in
// one of its modes (see FacebookShareSharer.h for outcomes, records and scripting).
//
// Contract:
// - Native mode hands the share to the Facebook app: without the app (the device cannot open
//   "fbapi://") the dialog fails without an error and nothing reaches the screen. Browser mode
//   shares in the system browser, which every device has. Automatic mode is native when the
//   app is there, else browser.
// - Invalid content fails with kShareErrorInvalidContent in every mode.
// - A dialog shown from a view controller puts its screen over it (an application record
//   kRecordPresent of a FacebookShareDialogViewController) and takes it away once the player
//   has answered; the share record tells whether it could ("presented").
// - show() may be called again (e.g. in another mode after a failure); each call ends on its
//   own.
// Thread-safety: main thread only; make it with std::make_shared.

#include <memory>
#include <optional>

#include "kits/FacebookShareSharer.h"

namespace platform {
class ViewController;
}

namespace kits {

enum class FacebookShareDialogMode { kAutomatic, kNative, kBrowser };

class FacebookShareDialog : public FacebookSharer {
 public:
  FacebookShareDialog(std::shared_ptr<platform::ViewController> fromViewController,
                      std::optional<FacebookShareContent> content,
                      std::weak_ptr<FacebookSharingDelegate> delegate);

  FacebookShareDialogMode mode() const { return mode_; }
  void setMode(FacebookShareDialogMode mode) { mode_ = mode; }

  bool canShow() const override;
  bool show() override;

  // Whether the Facebook app is on the device.
  static bool isFacebookAppInstalled();

 private:
  const std::shared_ptr<platform::ViewController> fromViewController_;
  FacebookShareDialogMode mode_ = FacebookShareDialogMode::kAutomatic;
};

}  // namespace kits
