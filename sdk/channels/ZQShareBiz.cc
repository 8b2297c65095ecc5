/*
 * Turns a JSON share request into Facebook content and shows it in a feed or Messenger dialog,
 * then reports the outcome to one stored handler. The request is parsed, routed by channel and
 * built into content by type, and the dialog gets a weak handle to this object as its delegate.
 * The kit's callbacks then end in the handler, except that a native feed failure without an error
 * first switches the same dialog to the browser. The static builders keep no state and can be used
 * on their own.
 */
#include "sdk/channels/ZQShareBiz.h"

#include <utility>

#include "kits/FacebookKit.h"
#include "kits/FacebookShareDialog.h"
#include "kits/FacebookShareMessageDialog.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/net/UrlString.h"
#include "platform/storage/Bundle.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_ViewTool.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr int64_t kTypeLink = 0;
constexpr int64_t kTypePhoto = 1;
constexpr int64_t kTypeVideo = 2;
constexpr int64_t kChannelFeed = 0;
constexpr int64_t kChannelMessenger = 1;

constexpr char kInitName[] = "-[ZQShareBiz init]";

// Text that does not form a URL gives none, just as a missing value does, so the content builders
// pass on an absent URL instead of failing.
std::optional<platform::Url> urlOf(const Value& text) {
  return text.isText() ? platform::urlWithString(*text.text()) : std::nullopt;
}

bool hasFacebookScheme(const Value& urlTypes) {
  const platform::Array* types = urlTypes.array();
  if (types == nullptr) return false;
  for (const Value& type : *types) {
    const platform::Array* schemes = type["CFBundleURLSchemes"].array();
    if (schemes == nullptr) continue;
    for (const Value& scheme : *schemes) {
      // A substring test, so "fb1234567" passes and so does "myfb"; the scheme is not compared
      // with the configured app id.
      if (scheme.textOr().find("fb") != std::string::npos) return true;
    }
  }
  return false;
}

// "imageBaseStr" when it is not empty, else the file at "imageFilePath".
std::shared_ptr<const platform::Image> photoOf(const Dictionary& message) {
  const Value& base64 = message["imageBaseStr"];
  // Any non-empty base64 text settles the choice: if it does not decode to an image the result is
  // none, and the file path is not tried.
  if (!base64.textOr().empty()) return ZQShareBiz::convertToImageByBase64String(base64);
  return platform::Image::fromFile(message["imageFilePath"].textOr());
}

}  // namespace

ZQShareBiz::ZQShareBiz() {
  const platform::Bundle& bundle = platform::Bundle::main();
  // The size counts bytes: "12" is logged, "123" is accepted, and a missing id counts as empty
  // text and is logged. Construction goes on in either case.
  if (bundle.infoValue("FacebookAppID").textOr().size() <= 2) {
    ZQHelper::log("FacebookAppID 不正确", __LINE__, kInitName);
  }
  if (!hasFacebookScheme(bundle.infoValue("CFBundleURLTypes"))) {
    ZQHelper::log("facebook URL Scheme 为空", __LINE__, kInitName);
  }
}

void ZQShareBiz::shareWithType(int64_t type, const Value& message,
                               ZQSDK_CompletionHandler handler) {
  // Stored before the request is examined, so even a request that shows no dialog replaces the
  // previous handler.
  shareBlock_ = std::move(handler);
  const Value parsed = message.isText() ? platform::json::parse(*message.text()) : Value();
  const Dictionary* object = parsed.dictionary();
  // One branch is a temporary, so the conditional yields a Value of its own, and binding it to
  // this reference keeps it alive to the end of the function.
  const Value& sdkext = object != nullptr ? (*object)["sdkext"] : Value();
  const Dictionary content = sdkext.isDictionary() ? *sdkext.dictionary() : Dictionary{};
  // A message that is not a JSON object still goes to the feed. With type 0 and an absent message,
  // channel is 0 and content is {}, so a link dialog is requested with no URL and an empty quote.
  const int64_t channel = object != nullptr ? (*object)["chanle"].integerValue() : kChannelFeed;
  if (channel == kChannelMessenger) {
    share2FaceBookMessengerWithMessage(content, type);
  } else if (channel == kChannelFeed) {
    facebookShareWithMessage(content, type);
  }
}

std::optional<kits::FacebookShareContent> ZQShareBiz::contentOfType(const Dictionary& message,
                                                                    int64_t type) {
  switch (type) {
    case kTypeLink:
      return shareLinkContentWithURL(message["url"], message["content"]);
    case kTypePhoto: {
      std::vector<std::shared_ptr<const platform::Image>> images;
      // A photo that cannot be loaded leaves the list empty, but the content itself is still
      // returned; only an unknown type gives none.
      if (std::shared_ptr<const platform::Image> image = photoOf(message)) images.push_back(image);
      return sharePhotoWithImageArr(images);
    }
    case kTypeVideo:
      return shareVideoWithURL(message["videoFilePath"]);
    default:
      return std::nullopt;
  }
}

void ZQShareBiz::facebookShareWithMessage(const Dictionary& message, int64_t type) {
  std::optional<kits::FacebookShareContent> content = contentOfType(message, type);
  if (!content) return;
  auto dialog = std::make_shared<kits::FacebookShareDialog>(ZQHelper::getViewCtrl(),
                                                            std::move(content), delegateHandle());
  // The native mode set here is what sharerDidFail() looks for when it decides whether the browser
  // may still be tried.
  dialog->setMode(kits::FacebookShareDialogMode::kNative);
  dialog->show();
}

void ZQShareBiz::share2FaceBookMessengerWithMessage(const Dictionary& message, int64_t type) {
  // Unlike the feed path, missing content is not filtered out beforehand; it is handed to the
  // dialog, and canShow() decides.
  auto dialog = std::make_shared<kits::FacebookShareMessageDialog>(contentOfType(message, type),
                                                                   delegateHandle());
  if (dialog->canShow()) dialog->show();
}

kits::FacebookShareLinkContent ZQShareBiz::shareLinkContentWithURL(const Value& url,
                                                                   const Value& quote) {
  return {urlOf(url), quote.textOr()};
}

kits::FacebookSharePhotoContent ZQShareBiz::sharePhotoWithImageArr(
    const std::vector<std::shared_ptr<const platform::Image>>& images) {
  kits::FacebookSharePhotoContent content;
  for (const auto& image : images) content.photos.push_back({image, /*userGenerated=*/true});
  return content;
}

kits::FacebookShareVideoContent ZQShareBiz::shareVideoWithURL(const Value& url) {
  return {kits::FacebookShareVideo{urlOf(url), std::nullopt}};
}

kits::FacebookShareMediaContent ZQShareBiz::shareMediaWithImageArr(
    const std::vector<std::shared_ptr<const platform::Image>>& images, const Value& videoURL) {
  kits::FacebookShareMediaContent content;
  // The loop binds directly to a member of the returned temporary, which keeps the whole temporary
  // alive. Reaching photos through an accessor that returns a reference would not extend it before
  // C++23.
  for (const kits::FacebookSharePhoto& photo : sharePhotoWithImageArr(images).photos) {
    content.media.emplace_back(photo);
  }
  // The video follows the photos and is added even when its URL is absent: two images give three
  // media items.
  content.media.emplace_back(shareVideoWithURL(videoURL).video);
  return content;
}

std::shared_ptr<const platform::Image> ZQShareBiz::convertToImageByBase64String(const Value& text) {
  return ZQSDK_ViewTool::convertToImageByBase64String(text);
}

bool ZQShareBiz::handleURL(const platform::Url& url, platform::Application& /*application*/,
                           const Dictionary& options) {
  return kits::FacebookKit::shared().openURL(url, options);
}

void ZQShareBiz::application(platform::Application& /*application*/, const Dictionary& options) {
  kits::FacebookKit::shared().didFinishLaunching(options);
}

void ZQShareBiz::sharerDidComplete(kits::FacebookSharer& /*sharer*/,
                                   const Dictionary& /*results*/) {
  platform::systemLog("Success");
  if (shareBlock_) shareBlock_(true, {});
}

void ZQShareBiz::sharerDidFail(kits::FacebookSharer& sharer,
                               const std::optional<kits::KitError>& error) {
  auto* feed = dynamic_cast<kits::FacebookShareDialog*>(&sharer);
  // The cast gives null for a Messenger dialog, so that failure is reported directly. Changing the
  // mode before showing again limits the retry to one: a second failure finds kBrowser and falls
  // through to the handler.
  if (!error && feed != nullptr && feed->mode() == kits::FacebookShareDialogMode::kNative) {
    feed->setMode(kits::FacebookShareDialogMode::kBrowser);
    feed->show();
    return;
  }
  platform::systemLog("Failure");
  if (shareBlock_) shareBlock_(false, {});
}

void ZQShareBiz::sharerDidCancel(kits::FacebookSharer& /*sharer*/) {
  // The handler receives the same values as for a failure, so it cannot tell a cancelled share
  // from a failed one.
  if (shareBlock_) shareBlock_(false, {});
}

std::weak_ptr<kits::FacebookSharingDelegate> ZQShareBiz::delegateHandle() {
  // The aliasing constructor shares ownership of lifetime_ while pointing at this object. The weak
  // handle therefore expires when the member is destroyed, without this object having to be owned
  // by a shared pointer. No lasting copy of lifetime_ may be kept elsewhere, or the handle would
  // outlive the object.
  return std::shared_ptr<kits::FacebookSharingDelegate>(lifetime_, this);
}
