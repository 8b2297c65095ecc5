/*
 * Checks that a bundle name given without its extension is resolved inside the application bundle,
 * that images are looked up in the `image` folder of ZQResource.bundle, and what comes back when a
 * bundle is missing.
 */
#include "sdk/core/ZQResManager.h"

#include <gtest/gtest.h>

#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Value;

using ZQResManagerTest = TestDeviceFixture;

TEST_F(ZQResManagerTest, FindsTheResourceBundleAndItsImages) {
  testDevice.writeBundleFile("ZQResource.bundle/image/ad_button.png", "png");
  const std::string bundlePath = testDevice.bundlePath() + "/ZQResource.bundle";

  std::optional<platform::Bundle> bundle = ZQResManager::getBundle("ZQResource");
  ASSERT_TRUE(bundle.has_value());
  EXPECT_EQ(bundle->path(), bundlePath);
  EXPECT_EQ(ZQResManager::getBundlePath("ZQResource"), Value(bundlePath));
  EXPECT_EQ(ZQResManager::imageInSourceBundlePath("ad_button.png"),
            bundlePath + "/image/ad_button.png");
}

TEST_F(ZQResManagerTest, MissingBundlesGiveNone) {
  // Another bundle does exist, so a lookup that took whatever bundle it found would fail these
  // checks.
  testDevice.writeBundleFile("Other.bundle/file", "x");
  EXPECT_FALSE(ZQResManager::getBundle("ZQResource").has_value());
  EXPECT_TRUE(ZQResManager::getBundlePath("ZQResource").isAbsent());
  EXPECT_TRUE(ZQResManager::getBundlePath("").isAbsent());
  // A missing image bundle gives an empty text, whereas a missing bundle path above is an absent
  // value; callers have to test for each in its own way.
  EXPECT_EQ(ZQResManager::imageInSourceBundlePath("ad_button.png"), "");
  // A name may not lead out of the application bundle.
  EXPECT_TRUE(ZQResManager::getBundlePath("../Sarvendel.app/Other").isAbsent());
}

}  // namespace
