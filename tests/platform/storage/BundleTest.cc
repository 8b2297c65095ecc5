/*
 * Checks how a Bundle reads its Info.plist and resolves resource names, using real folders and
 * files that the tests write under the test device's bundle path. Bundle::main() serves the
 * device's own bundle, while Bundle::atPath() opens another folder and returns an empty optional
 * when there is none. Log captures separate a plist that is merely missing, which is silent, from
 * one that cannot be parsed, which is reported.
 */
#include "platform/storage/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/SystemLog.h"
#include "platform/codec/PropertyList.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using BundleTest = TestDeviceFixture;

TEST_F(BundleTest, MainBundleReadsItsInfoPlist) {
  Bundle& main = Bundle::main();
  EXPECT_EQ(main.path(), testDevice.bundlePath());
  EXPECT_EQ(main.resourcePath(), main.path());
  EXPECT_EQ(main.bundleIdentifier(), "com.sarvendel.test");
  EXPECT_EQ(main.infoValue("CFBundleShortVersionString"), Value("1.0.0"));
  EXPECT_EQ(main.infoValue("CFBundleVersion"), Value("1"));
  EXPECT_EQ(main.infoValue("CFBundleDisplayName"), Value("Sarvendel"));
  EXPECT_TRUE(main.infoValue("NoSuchKey").isAbsent());
  // The four entries are the identifier and the three values read above, so the failed lookup of
  // NoSuchKey has not added one.
  EXPECT_EQ(main.infoDictionary().size(), 4u);
  EXPECT_EQ(main.description(), "NSBundle <" + testDevice.bundlePath() + "> (loaded)");
}

TEST_F(BundleTest, RewrittenInfoPlistShowsInANewMainBundleAndOldReferencesStayValid) {
  // Held across the rewrite on purpose. Reloading the same object in place would make this
  // reference report "com.other" too, and destroying it would leave callers with a dangling
  // reference.
  Bundle& before = Bundle::main();
  testDevice.writeBundlePlist("Info.plist", Dictionary{{"CFBundleIdentifier", "com.other"}});
  EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.other");
  EXPECT_EQ(before.bundleIdentifier(), "com.sarvendel.test");
}

TEST_F(BundleTest, BinaryInfoPlistIsRead) {
  const std::string folder = testDevice.bundlePath() + "/Binary.bundle";
  fs::create_directories(folder);
  ASSERT_TRUE(plist::writeFile(folder + "/Info.plist",
                               Dictionary{{"CFBundleIdentifier", "com.binary"}, {"n", 7}},
                               plist::Format::kBinary));
  std::optional<Bundle> bundle = Bundle::atPath(folder);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->bundleIdentifier(), "com.binary");
  // The number must come back as an integer value equal to 7, not as text.
  EXPECT_EQ(bundle->infoValue("n"), Value(7));
}

TEST_F(BundleTest, AtPathNeedsAFolderAndInfoPlistIsOptional) {
  EXPECT_FALSE(Bundle::atPath(testDevice.bundlePath() + "/Missing.bundle"));
  // This path exists but is a regular file, so existence alone is not enough for a bundle.
  EXPECT_FALSE(Bundle::atPath(testDevice.writeBundleFile("file.txt", "x")));

  const std::string folder = testDevice.bundlePath() + "/Bare.bundle";
  fs::create_directories(folder);
  // Capturing starts before the bundle is opened, so the empty log at the end covers the reading
  // of the plist as well.
  ScopedSystemLogCapture log;
  std::optional<Bundle> bundle = Bundle::atPath(folder);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->path(), folder);
  EXPECT_TRUE(bundle->infoDictionary().empty());
  EXPECT_EQ(bundle->bundleIdentifier(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BundleTest, DamagedInfoPlistGivesAnEmptyDictionaryAndOneLogLine) {
  // The XML breaks off inside an open dict. The bundle still opens, because its folder exists;
  // just the dictionary is lost.
  const std::string infoPath = testDevice.writeBundleFile("Broken.bundle/Info.plist",
                                                          "<?xml version=\"1.0\"?><plist><dict>");
  ScopedSystemLogCapture log;
  std::optional<Bundle> bundle = Bundle::atPath(fs::path(infoPath).parent_path().string());
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->infoDictionary().empty());
  // A fatal assertion, since the next line indexes the first log line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Info.plist"), std::string::npos);
}

TEST_F(BundleTest, PathForResourceFindsFilesAndFoldersInsideTheBundleOnly) {
  fs::create_directories(testDevice.bundlePath() + "/ZQResource.bundle");
  testDevice.writeBundleFile("ZQPublicSDKConfig.plist", "x");
  testDevice.writeBundleFile("README", "x");
  testDevice.writeBundleFile("ZQResource.bundle/image/close.png", "x");
  // A file beside the bundle, reachable only by leaving it.
  std::ofstream(testDevice.bundlePath() + "/../outside.plist") << "x";

  const std::string& root = testDevice.bundlePath();
  // Name and type are joined with a dot, and an empty type adds none, as README shows. An empty
  // name finds nothing instead of the bundle folder itself. The two "outside" rows lead to a file
  // that really exists beside the bundle, so their empty result comes from the rule against
  // leaving it: "ZQResource.bundle/../../outside" enters one folder, then climbs two. An absolute
  // path gives no way out either.
  const struct {
    const char* name;
    const char* type;
    std::optional<std::string> expected;
  } cases[] = {
      {"ZQResource", "bundle", root + "/ZQResource.bundle"},
      {"ZQPublicSDKConfig", "plist", root + "/ZQPublicSDKConfig.plist"},
      {"README", "", root + "/README"},
      {"ZQResource.bundle/image/close", "png", root + "/ZQResource.bundle/image/close.png"},
      {"Missing", "plist", std::nullopt},
      {"ZQResource", "plist", std::nullopt},
      {"", "", std::nullopt},
      {"../outside", "plist", std::nullopt},
      {"ZQResource.bundle/../../outside", "plist", std::nullopt},
      {"/etc/hostname", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bundle::main().pathForResource(c.name, c.type), c.expected)
        << c.name << "." << c.type;
  }
}

// Unless a test sets it, the main bundle is the executable's folder. Runs in a child process
// started afresh, in which no test has set it yet.
TEST(BundleMainDefaultTest, IsTheFolderOfTheRunningExecutable) {
  inFreshProcess([] {
    // On Linux this link names the running binary, so the expected folder does not depend on the
    // working directory or on how the program was started.
    const std::string folder = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(Bundle::main().path(), folder);
  });
}

}  // namespace
}  // namespace platform
