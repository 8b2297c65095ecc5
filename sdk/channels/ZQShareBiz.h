#pragma once
// Sharing to the Facebook feed or to Messenger through the Facebook kit's share dialogs: a
// link (type 0), a photo (1) or a video (2), described by a JSON message
// {"chanle": 0 feed | 1 Messenger, "sdkext": {"url", "content", "imageBaseStr",
// "imageFilePath", "videoFilePath"}}.
//
// Contract:
// - The constructor only checks the app's information property list and logs what is wrong:
//   "FacebookAppID 不正确" (an app id of 2 characters or fewer) and "facebook URL Scheme 为空"
//   (no URL scheme containing "fb").
// - shareWithType() keeps the handler as shareBlock (the latest call's, never cleared), which
//   answers (YES or NO, {}) once the kit reports the dialog's outcome: completed YES, failed or
//   cancelled NO. A feed share whose native dialog fails without an error (no Facebook app) is
//   tried once more in the browser, and that attempt answers.
// - Nothing is shared and nothing answered for a type or channel outside the ones above, or
//   when the Messenger dialog cannot show (Messenger missing, content not acceptable).
// - A late outcome of an earlier share answers the latest shareBlock.
// Thread-safety: main thread only, like the kit's dialogs and their callbacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kits/FacebookShareContent.h"
#include "kits/FacebookShareSharer.h"
#include "platform/base/Value.h"
#include "platform/ui/Image.h"
#include "sdk/account/ZQSDK_CompletionHandler.h"

namespace platform {
class Application;
}

class ZQShareBiz : public kits::FacebookSharingDelegate {
 public:
  ZQShareBiz();
  ZQShareBiz(const ZQShareBiz&) = delete;
  ZQShareBiz& operator=(const ZQShareBiz&) = delete;

  // `message` is the JSON text above; absent or anything but an object's JSON counts as {}.
  void shareWithType(int64_t type, const platform::Value& message, ZQSDK_CompletionHandler handler);
  void facebookShareWithMessage(const platform::Dictionary& message, int64_t type);
  void share2FaceBookMessengerWithMessage(const platform::Dictionary& message, int64_t type);

  static kits::FacebookShareLinkContent shareLinkContentWithURL(const platform::Value& url,
                                                                const platform::Value& quote);
  static kits::FacebookSharePhotoContent sharePhotoWithImageArr(
      const std::vector<std::shared_ptr<const platform::Image>>& images);
  static kits::FacebookShareVideoContent shareVideoWithURL(const platform::Value& url);
  static kits::FacebookShareMediaContent shareMediaWithImageArr(
      const std::vector<std::shared_ptr<const platform::Image>>& images,
      const platform::Value& videoURL);
  // Base64 decoding that skips characters outside the alphabet; none for absent text or bytes
  // that are no image.
  static std::shared_ptr<const platform::Image> convertToImageByBase64String(
      const platform::Value& text);

  // Hand an opened URL and the launch to the kit's application delegate.
  bool handleURL(const platform::Url& url, platform::Application& application,
                 const platform::Dictionary& options);
  void application(platform::Application& application, const platform::Dictionary& options);

  const ZQSDK_CompletionHandler& shareBlock() const { return shareBlock_; }
  void setShareBlock(ZQSDK_CompletionHandler block) { shareBlock_ = std::move(block); }

  void sharerDidComplete(kits::FacebookSharer& sharer,
                         const platform::Dictionary& results) override;
  void sharerDidFail(kits::FacebookSharer& sharer,
                     const std::optional<kits::KitError>& error) override;
  void sharerDidCancel(kits::FacebookSharer& sharer) override;

 private:
  // The content of share type `type`, none for another type.
  static std::optional<kits::FacebookShareContent> contentOfType(
      const platform::Dictionary& message, int64_t type);
  // What the dialogs hold: a handle that expires with this component.
  std::weak_ptr<kits::FacebookSharingDelegate> delegateHandle();

  ZQSDK_CompletionHandler shareBlock_;
  const std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};
