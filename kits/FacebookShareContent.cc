/*
 * Checks share content and describes it for the records. Both public functions visit the content
 * variant with one handler per kind and rely on the same photo and video helpers, so media items
 * follow the rules of the single kinds. Describing does not validate, so refused content can be
 * recorded as well.
 */
#include "kits/FacebookShareContent.h"

#include <algorithm>

#include "platform/net/UrlString.h"

namespace kits {
namespace {

// Merges several lambdas into one visitor by inheriting their call operators. With no catch-all
// handler, a new alternative in a visited variant fails to compile until it gets a handler here.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas it is given.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A missing URL matches no scheme. The scheme must equal an entry exactly, as urlScheme() returns
// it.
bool hasScheme(const std::optional<platform::Url>& url,
               std::initializer_list<const char*> schemes) {
  if (!url) return false;
  const std::string scheme = platform::urlScheme(*url);
  return std::any_of(schemes.begin(), schemes.end(),
                     [&](const char* allowed) { return scheme == allowed; });
}

bool isValidPhoto(const FacebookSharePhoto& photo) { return photo.image != nullptr; }

// The preview photo is not checked: a "file" video stays valid even if its preview has no image.
bool isValidVideo(const FacebookShareVideo& video) {
  return hasScheme(video.videoURL, {"file", "assets-library"});
}

platform::Value urlText(const std::optional<platform::Url>& url) {
  return url ? platform::Value(url->text) : platform::Value();
}

// Records whether there is an image, not the image itself.
platform::Dictionary describePhoto(const FacebookSharePhoto& photo) {
  return {{"image", photo.image != nullptr}, {"userGenerated", photo.userGenerated}};
}

platform::Dictionary describeVideo(const FacebookShareVideo& video) {
  return {{"url", urlText(video.videoURL)}, {"previewPhoto", video.previewPhoto.has_value()}};
}

}  // namespace

bool isValidShareContent(const FacebookShareContent& content) {
  return std::visit(
      Overloaded{
          [](const FacebookShareLinkContent& link) {
            return hasScheme(link.contentURL, {"http", "https"});
          },
          [](const FacebookSharePhotoContent& photos) {
            // std::all_of is true for an empty range, so emptiness has to be tested separately.
            return !photos.photos.empty() &&
                   std::all_of(photos.photos.begin(), photos.photos.end(), isValidPhoto);
          },
          [](const FacebookShareVideoContent& video) { return isValidVideo(video.video); },
          [](const FacebookShareMediaContent& media) {
            return !media.media.empty() &&
                   std::all_of(media.media.begin(), media.media.end(), [](const auto& item) {
                     // Each item is a variant too and needs a second visit. A photo with an image
                     // beside an "https" video makes the whole content invalid, since one bad item
                     // is enough.
                     return std::visit(
                         Overloaded{[](const FacebookSharePhoto& p) { return isValidPhoto(p); },
                                    [](const FacebookShareVideo& v) { return isValidVideo(v); }},
                         item);
                   });
          },
      },
      content);
}

platform::Dictionary describeShareContent(const FacebookShareContent& content) {
  return std::visit(
      Overloaded{
          [](const FacebookShareLinkContent& link) {
            return platform::Dictionary{
                {"type", "link"}, {"url", urlText(link.contentURL)}, {"quote", link.quote}};
          },
          [](const FacebookSharePhotoContent& photos) {
            platform::Array list;
            for (const FacebookSharePhoto& photo : photos.photos)
              list.push_back(describePhoto(photo));
            return platform::Dictionary{{"type", "photo"}, {"photos", std::move(list)}};
          },
          [](const FacebookShareVideoContent& video) {
            return platform::Dictionary{{"type", "video"}, {"video", describeVideo(video.video)}};
          },
          [](const FacebookShareMediaContent& media) {
            platform::Array list;
            for (const auto& item : media.media) {
              // Items carry no type tag: a photo shows as {"image", "userGenerated"}, a video as
              // {"url", "previewPhoto"}.
              list.push_back(std::visit(
                  Overloaded{[](const FacebookSharePhoto& p) { return describePhoto(p); },
                             [](const FacebookShareVideo& v) { return describeVideo(v); }},
                  item));
            }
            return platform::Dictionary{{"type", "media"}, {"media", std::move(list)}};
          },
      },
      content);
}

}  // namespace kits
