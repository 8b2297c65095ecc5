// When the user defaults rewrite their file. Every write replaces the file by a new one (a new
// inode), so the inode tells whether a synchronize after a set wrote.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/storage/UserDefaults.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

using UserDefaultsRewriteTest = TestDeviceFixture;

TEST_F(UserDefaultsRewriteTest, SettingTheValueHeldAlreadyLeavesTheFileAlone) {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.set("k", 1);
  ASSERT_TRUE(defaults.synchronize());
  const ino_t written = inodeOf(defaults.path());
  ASSERT_NE(written, 0u);
  defaults.set("k", 1);
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(inodeOf(defaults.path()), written);
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(inodeOf(defaults.path()), written);
}

// Values that look alike but differ in kind are different values: each one is written.
TEST_F(UserDefaultsRewriteTest, AValueOfAnotherKindIsWritten) {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.set("k", 1);
  ASSERT_TRUE(defaults.synchronize());
  ino_t last = inodeOf(defaults.path());
  for (const Value& other : {Value(true), Value(1.0), Value("1"), Value(Array{1})}) {
    defaults.set("k", other);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_NE(inodeOf(defaults.path()), last) << other.describe();
    last = inodeOf(defaults.path());
    EXPECT_EQ(UserDefaults(defaults.path()).object("k"), other);
  }
}

// A restart reads what the file held; setting the same values again writes nothing.
TEST_F(UserDefaultsRewriteTest, ARestartThatSetsTheSameValuesWritesNothing) {
  const std::string path = UserDefaults::standard().path();
  UserDefaults::standard().set("argc", 7);
  ASSERT_TRUE(UserDefaults::standard().synchronize());
  const ino_t written = inodeOf(path);
  UserDefaults restarted(path);
  restarted.set("argc", 7);
  EXPECT_TRUE(restarted.synchronize());
  EXPECT_EQ(inodeOf(path), written);
  restarted.set("argc", 8);
  EXPECT_TRUE(restarted.synchronize());
  EXPECT_NE(inodeOf(path), written);
  EXPECT_EQ(UserDefaults(path).object("argc"), Value(8));
}

}  // namespace
}  // namespace platform
