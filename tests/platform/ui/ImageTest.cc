/*
 * Checks that images are recognised by their leading bytes and not by a file name, and that
 * unusable data, a missing file or a folder gives null.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestDevice.h"

namespace platform {
namespace {

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

TEST(ImageTest, KnowsImagesByTheirSignature) {
  using namespace std::string_view_literals;
  EXPECT_EQ(Image::fromData(bytes("\x89PNG\r\n\x1a\n rest"sv))->format(), Image::Format::kPng);
  EXPECT_EQ(Image::fromData(bytes("\xFF\xD8\xFF\xE0"sv))->format(), Image::Format::kJpeg);
  EXPECT_EQ(Image::fromData(bytes("GIF89a..."sv))->format(), Image::Format::kGif);
  // One digit away from a valid signature, so the version part must be compared too.
  EXPECT_EQ(Image::fromData(bytes("GIF88a..."sv)), nullptr);
  EXPECT_EQ(Image::fromData(bytes("\x89PNG"sv)), nullptr);  // cut short
  EXPECT_EQ(Image::fromData({}), nullptr);
}

TEST(ImageTest, FromFileReadsTheFile) {
  const std::string folder = TestDevice::makeTemporaryFolder();
  const std::string path = folder + "/icon.png";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is read.
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\nIHDR";
  auto image = Image::fromFile(path);
  ASSERT_NE(image, nullptr);
  // The 8 signature bytes plus the 4 letters after them: the data is kept whole, signature
  // included.
  EXPECT_EQ(image->data().size(), 12u);
  EXPECT_EQ(Image::fromFile(folder + "/missing.png"), nullptr);
  EXPECT_EQ(Image::fromFile(folder), nullptr);  // a folder is no image
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
