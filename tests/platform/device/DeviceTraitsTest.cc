/*
 * Checks that interface idiom, version comparison and screen geometry follow the device's
 * settings, including changes made after an earlier read.
 */
#include "platform/device/DeviceTraits.h"

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "tests/support/TestDevice.h"

namespace platform {
namespace {

class DeviceTraitsTest : public TestDeviceFixture {};

TEST_F(DeviceTraitsTest, IdiomFollowsTheModel) {
  EXPECT_EQ(currentInterfaceIdiom(), InterfaceIdiom::kPhone);
  testDevice.device().setSettingForTesting("model", "iPad13,4");
  EXPECT_EQ(currentInterfaceIdiom(), InterfaceIdiom::kPad);
}

TEST_F(DeviceTraitsTest, SystemVersionComparesItsMajorNumber) {
  testDevice.device().setSettingForTesting("systemVersion", "10.3.1");
  // 10 and 11 bracket the version: "10.3.1" satisfies 10 despite its further parts and does not
  // reach 11.
  EXPECT_TRUE(systemVersionAtLeast(10));
  EXPECT_FALSE(systemVersionAtLeast(11));
}

TEST_F(DeviceTraitsTest, ScreenBoundsComeFromTheDevice) {
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 390, 844}));
  testDevice.device().setSettingForTesting("screenHeight", 667);
  // Read after the change, so bounds cached from the first call would fail here.
  EXPECT_EQ(Screen::main().bounds().height, 667);
  EXPECT_EQ(Screen::main().scale(), 3);
}

}  // namespace
}  // namespace platform
