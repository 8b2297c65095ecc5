#pragma once
// An image view: a view showing an image (none shows nothing) scaled by its content mode.
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

enum class ContentMode { kScaleToFill, kScaleAspectFit, kScaleAspectFill };

class ImageView : public View {
 public:
  explicit ImageView(std::shared_ptr<const Image> image = nullptr) : image_(std::move(image)) {}

  std::string className() const override { return "ImageView"; }

  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }

 private:
  std::shared_ptr<const Image> image_;
  ContentMode contentMode_ = ContentMode::kScaleToFill;
};

}  // namespace platform
