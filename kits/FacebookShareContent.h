#pragma once
// What the Facebook kit's share dialogs share: a link, photos, a video, or a mix of photos and
// videos.
//
// Contract: the kit checks content when a dialog shows it (isValidShareContent()):
// - link content needs an http or https content URL;
// - photo content needs at least one photo, and every photo an image;
// - video content needs a video URL of the "file" or "assets-library" scheme;
// - media content needs at least one item, each a valid photo or video.
// Thread-safety: plain values (images are immutable).

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/Image.h"

namespace kits {

struct FacebookShareLinkContent {
  std::optional<platform::Url> contentURL;
  std::string quote;
};

struct FacebookSharePhoto {
  std::shared_ptr<const platform::Image> image;
  bool userGenerated = false;
};

struct FacebookSharePhotoContent {
  std::vector<FacebookSharePhoto> photos;
};

struct FacebookShareVideo {
  std::optional<platform::Url> videoURL;
  std::optional<FacebookSharePhoto> previewPhoto;
};

struct FacebookShareVideoContent {
  FacebookShareVideo video;
};

struct FacebookShareMediaContent {
  std::vector<std::variant<FacebookSharePhoto, FacebookShareVideo>> media;
};

using FacebookShareContent = std::variant<FacebookShareLinkContent, FacebookSharePhotoContent,
                                          FacebookShareVideoContent, FacebookShareMediaContent>;

bool isValidShareContent(const FacebookShareContent& content);
// What a record shows of the content: {"type": "link"|"photo"|"video"|"media", ...}.
platform::Dictionary describeShareContent(const FacebookShareContent& content);

}  // namespace kits
