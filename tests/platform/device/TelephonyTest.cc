/*
 * Checks that radio technology, carrier codes and the cellular-data restriction are answered from
 * the device's settings. The cases cover a fresh device's defaults, changed values, empty texts
 * and unknown names.
 */
#include "platform/device/Telephony.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/TestDevice.h"

namespace platform {
namespace {

using TelephonyTest = TestDeviceFixture;

TEST_F(TelephonyTest, AFreshDeviceHasAnLteCarrierWithoutRestriction) {
  EXPECT_EQ(Telephony::currentRadioAccessTechnology(), std::optional<std::string>("LTE"));
  EXPECT_EQ(Telephony::mobileCountryCode(), std::optional<std::string>("460"));
  // The codes are compared as text, because a leading zero is significant: as a number "01" would
  // turn into 1.
  EXPECT_EQ(Telephony::mobileNetworkCode(), std::optional<std::string>("01"));
  EXPECT_EQ(Telephony::cellularDataRestriction(), CellularDataRestriction::kNotRestricted);
}

TEST_F(TelephonyTest, TheAnswersFollowTheDeviceSettings) {
  Device& device = testDevice.device();
  device.setSettingForTesting("radioTechnology", kRadioAccessTechnologyNRNSA);
  device.setSettingForTesting("carrierMCC", "310");
  device.setSettingForTesting("carrierMNC", "260");
  // Set through the constant but compared with the literal, so the constant's text is pinned as
  // well.
  EXPECT_EQ(Telephony::currentRadioAccessTechnology(), std::optional<std::string>("NRNSA"));
  EXPECT_EQ(Telephony::mobileCountryCode(), std::optional<std::string>("310"));
  EXPECT_EQ(Telephony::mobileNetworkCode(), std::optional<std::string>("260"));
}

TEST_F(TelephonyTest, AnEmptySettingMeansTheDeviceCannotTell) {
  Device& device = testDevice.device();
  // An empty text is a set value meaning "cannot tell" and gives no answer. Removing the setting
  // with an absent Value would bring the default back instead.
  device.setSettingForTesting("radioTechnology", "");
  device.setSettingForTesting("carrierMCC", "");
  device.setSettingForTesting("carrierMNC", "");
  EXPECT_EQ(Telephony::currentRadioAccessTechnology(), std::nullopt);
  EXPECT_EQ(Telephony::mobileCountryCode(), std::nullopt);
  EXPECT_EQ(Telephony::mobileNetworkCode(), std::nullopt);
}

TEST_F(TelephonyTest, TheCellularDataRestrictionIsReadByName) {
  // Names that are not recognised, such as "bogus", become kUnknown, so a mistyped setting is not
  // taken for permission or for a ban.
  const struct {
    const char* setting;
    CellularDataRestriction restriction;
  } cases[] = {
      {"restricted", CellularDataRestriction::kRestricted},
      {"notRestricted", CellularDataRestriction::kNotRestricted},
      {"unknown", CellularDataRestriction::kUnknown},
      {"bogus", CellularDataRestriction::kUnknown},
  };
  for (const auto& c : cases) {
    testDevice.device().setSettingForTesting("cellularDataRestriction", c.setting);
    EXPECT_EQ(Telephony::cellularDataRestriction(), c.restriction) << c.setting;
  }
}

}  // namespace
}  // namespace platform
