#include "platform/ui/Image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace platform {
namespace {

bool startsWith(const Data& data, std::string_view signature) {
  return data.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), data.begin(),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

std::optional<Image::Format> formatOf(const Data& data) {
  using namespace std::string_view_literals;
  if (startsWith(data, "\x89PNG\r\n\x1a\n"sv)) return Image::Format::kPng;
  if (startsWith(data, "\xFF\xD8\xFF"sv)) return Image::Format::kJpeg;
  if (startsWith(data, "GIF87a"sv) || startsWith(data, "GIF89a"sv)) return Image::Format::kGif;
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const Image> Image::fromData(Data data) {
  std::optional<Format> format = formatOf(data);
  if (!format) return nullptr;
  return std::shared_ptr<const Image>(new Image(*format, std::move(data)));
}

std::shared_ptr<const Image> Image::fromFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  Data data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromData(std::move(data));
}

}  // namespace platform
