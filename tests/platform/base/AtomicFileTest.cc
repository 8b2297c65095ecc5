#include "platform/base/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The names in the folder, so that a leftover temporary file shows.
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                             std::filesystem::directory_iterator()));
  }

  std::string folder_ = TestDevice::makeTemporaryFolder();
};

TEST_F(AtomicFileTest, ReplacesTheFileWithTheModeAndLeavesNoTemporaryFile) {
  const std::string path = folder_ + "/state.plist";
  for (const FileDurability durability : {FileDurability::kAtomic, FileDurability::kDurable}) {
    ASSERT_TRUE(writeFileAtomically(path, "old", 0644, durability, nullptr));
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, std::string("new\0bytes", 9), 0600, durability, &error))
        << error;
    EXPECT_EQ(fileContents(path), std::string("new\0bytes", 9));
    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_EQ(entries(), 1u);
  }
}

TEST_F(AtomicFileTest, AFolderThatIsMissingFailsWithTheReasonAndKeepsNothing) {
  const std::string path = folder_ + "/missing/state.plist";
  std::string error;
  EXPECT_FALSE(writeFileAtomically(path, "bytes", 0644, FileDurability::kDurable, &error));
  EXPECT_EQ(error.rfind("cannot create a temporary file for " + path + ": ", 0), 0u) << error;
  EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, TemporaryFileSitsBesideThePathUntilTheCallerMovesIt) {
  const std::string path = folder_ + "/store.key";
  std::string error;
  const std::optional<std::string> temporary =
      writeTemporaryFile(path, "key", 0600, FileDurability::kDurable, &error);
  ASSERT_TRUE(temporary) << error;
  EXPECT_EQ(std::filesystem::path(*temporary).parent_path(), std::filesystem::path(folder_));
  EXPECT_EQ(fileContents(*temporary), "key");
  EXPECT_EQ(fileMode(*temporary), 0600u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace platform
