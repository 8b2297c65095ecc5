#pragma once
// FacebookShareMessageDialog: the Facebook kit's Messenger dialog (see FacebookShareSharer.h
// for outcomes, records and scripting).
//
// Contract: canShow() only when Messenger is on the device (it can open
// "fb-messenger-share-api://") and the content is valid link, photo or video content
// (Messenger takes no mixed media). show() of a dialog that cannot show fails with
// kShareErrorInvalidContent and reaches no screen.
// Thread-safety: main thread only; make it with std::make_shared.

#include <memory>
#include <optional>

#include "kits/FacebookShareSharer.h"

namespace kits {

class FacebookShareMessageDialog : public FacebookSharer {
 public:
  FacebookShareMessageDialog(std::optional<FacebookShareContent> content,
                             std::weak_ptr<FacebookSharingDelegate> delegate);

  bool canShow() const override;
  bool show() override;

  // Whether Messenger is on the device.
  static bool isMessengerInstalled();
};

}  // namespace kits
