#pragma once
// An image: encoded bytes in a format the platform decodes (PNG, JPEG or GIF, told by their
// signature). Nothing is decoded further; the stand-in only needs to know that bytes are an
// image.
// Thread-safety: immutable once made; share freely.

#include <memory>
#include <string>

#include "platform/base/Value.h"

namespace platform {

class Image {
 public:
  enum class Format { kPng, kJpeg, kGif };

  // None when the bytes are no image.
  static std::shared_ptr<const Image> fromData(Data data);
  // None when the file cannot be read or holds no image.
  static std::shared_ptr<const Image> fromFile(const std::string& path);

  Format format() const { return format_; }
  const Data& data() const { return data_; }

 private:
  Image(Format format, Data data) : format_(format), data_(std::move(data)) {}

  Format format_;
  Data data_;
};

}  // namespace platform
