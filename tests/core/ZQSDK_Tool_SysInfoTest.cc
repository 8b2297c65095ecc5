#include "sdk/core/ZQSDK_Tool_SysInfo.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/SystemLog.h"
#include "platform/device/Haptics.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class ZQSDK_Tool_SysInfoTest : public TestDeviceFixture {
 protected:
  void setSetting(std::string key, Value value) {
    testDevice.device().setSettingForTesting(std::move(key), std::move(value));
  }
};

TEST_F(ZQSDK_Tool_SysInfoTest, AppFactsComeFromTheMainBundle) {
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getBundleid(), Value("com.sarvendel.test"));
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getAppName(), Value("Sarvendel"));
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getAppVersion(), Value("1.0.0"));
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getAppBuildVersion(), Value("1"));
  EXPECT_TRUE(ZQSDK_Tool_SysInfo::getMainBundleInfoWithKey("NoSuchKey").isAbsent());
}

TEST_F(ZQSDK_Tool_SysInfoTest, ABundleWithoutDisplayNameHasNoAppName) {
  testDevice.writeBundlePlist("Info.plist", Dictionary{{"CFBundleIdentifier", "com.x"}});
  EXPECT_TRUE(ZQSDK_Tool_SysInfo::getAppName().isAbsent());
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getBundleid(), Value("com.x"));
}

TEST_F(ZQSDK_Tool_SysInfoTest, DeviceFactsComeFromTheDevice) {
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getIDFA(), "empty");
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysVersion(), "16.4");
  setSetting("systemVersion", "17.1");
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysVersion(), "17.1");
}

TEST_F(ZQSDK_Tool_SysInfoTest, MachineModelIsReadOnceForTheProcess) {
  const std::string first = ZQSDK_Tool_SysInfo::getMachineModel();
  EXPECT_FALSE(first.empty());
  setSetting("machine", "iPad13,1");

  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = ZQSDK_Tool_SysInfo::getMachineModel(); });
  }
  for (auto& thread : threads) thread.join();
  for (const std::string& model : seen) EXPECT_EQ(model, first);
}

TEST_F(ZQSDK_Tool_SysInfoTest, ScreenResolutionIsInPixels) {
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getScreenResolution(),
            "{  \"width\" : \"1170.000000\",  \"height\" : \"2532.000000\"}");
  setSetting("screenWidth", 375);
  setSetting("screenHeight", 667);
  setSetting("screenScale", 2);
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getScreenResolution(),
            "{  \"width\" : \"750.000000\",  \"height\" : \"1334.000000\"}");
}

TEST_F(ZQSDK_Tool_SysInfoTest, ProxyFlag) {
  EXPECT_FALSE(ZQSDK_Tool_SysInfo::getDeviceIsUseProxy());
  setSetting("httpProxyEnabled", true);
  EXPECT_TRUE(ZQSDK_Tool_SysInfo::getDeviceIsUseProxy());
  setSetting("httpProxyEnabled", 0);
  EXPECT_FALSE(ZQSDK_Tool_SysInfo::getDeviceIsUseProxy());
}

TEST_F(ZQSDK_Tool_SysInfoTest, LanguageCodeOfTheFirstPreferredLanguage) {
  const struct {
    std::string language;
    std::string code;
  } cases[] = {
      {"zh-Hans-CN", "zh-CN"}, {"zh-Hans-US", "zh-CN"}, {"zh-Hans", "zh-CN"},
      {"zh-Hant-HK", "zh-TW"}, {"zh-Hant", "zh-TW"},    {"fil-PH", "tl"},
      {"fil", "tl"},           {"en-GB", "en"},         {"ja", "ja"},
  };
  for (const auto& c : cases) {
    setSetting("preferredLanguages", Array{c.language, "de-DE"});
    EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysDefaultLanguageCode(), Value(c.code)) << c.language;
  }
}

TEST_F(ZQSDK_Tool_SysInfoTest, NoPreferredLanguageIsLoggedAndAbsent) {
  setSetting("preferredLanguages", Array{});
  platform::ScopedSystemLogCapture log;
  EXPECT_TRUE(ZQSDK_Tool_SysInfo::getSysDefaultLanguageCode().isAbsent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("exception-->"));
}

TEST_F(ZQSDK_Tool_SysInfoTest, CountryCodeOfTheCurrentLocale) {
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysDefaultCountryCode(), Value("US"));  // from "en-US"
  setSetting("preferredLanguages", Array{"zh-Hans-CN"});
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysDefaultCountryCode(), Value("CN"));
  setSetting("preferredLanguages", Array{"zh-Hans"});
  EXPECT_TRUE(ZQSDK_Tool_SysInfo::getSysDefaultCountryCode().isAbsent());
  setSetting("localeIdentifier", "fr_FR");
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysDefaultCountryCode(), Value("FR"));
  setSetting("localeIdentifier", "es_419");
  EXPECT_EQ(ZQSDK_Tool_SysInfo::getSysDefaultCountryCode(), Value("419"));
}

TEST_F(ZQSDK_Tool_SysInfoTest, MemoryOfTheProcessAndTheSystem) {
  const double ram = ZQSDK_Tool_SysInfo::getRamMemory();
  const double used = ZQSDK_Tool_SysInfo::getUsedMemory();
  EXPECT_GT(ram, 0);
  EXPECT_LT(ram, 1024 * 1024);  // mebibytes, not bytes
  EXPECT_NEAR(ram, used, 1.0);
  const double available = ZQSDK_Tool_SysInfo::getAvailableMemory();
  EXPECT_GT(available, 0);
  EXPECT_LT(available, ZQSDK_Tool_SysInfo::kQueryFailed);
}

TEST_F(ZQSDK_Tool_SysInfoTest, CpuUsageCountsBusyThreads) {
  const float before = ZQSDK_Tool_SysInfo::getCpuUsage();
  EXPECT_GE(before, 0);

  std::atomic<bool> stop{false};
  std::thread busy([&stop] {
    volatile unsigned spin = 0;
    while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
  });
  // A spinning thread soon counts as a good share of one processor. Bounded in real time:
  // processor time is what is measured here.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  float usage = before;
  while (usage < before + 30 && std::chrono::steady_clock::now() < limit) {
    usage = ZQSDK_Tool_SysInfo::getCpuUsage();
  }
  stop = true;
  busy.join();
  EXPECT_GE(usage, before + 30);
}

TEST_F(ZQSDK_Tool_SysInfoTest, ShortVibratorIsOneMediumImpact) {
  platform::resetHapticsForTesting();
  ZQSDK_Tool_SysInfo::setShortVibrator();
  const auto events = platform::hapticEventsForTesting();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, platform::HapticEvent::Kind::kImpactPrepared);
  EXPECT_EQ(events[1].kind, platform::HapticEvent::Kind::kImpact);
  EXPECT_EQ(events[1].code, static_cast<uint32_t>(platform::ImpactStyle::kMedium));
}

TEST_F(ZQSDK_Tool_SysInfoTest, ShortVibratorNeedsSystemVersionTen) {
  platform::resetHapticsForTesting();
  setSetting("systemVersion", "9.3");
  ZQSDK_Tool_SysInfo::setShortVibrator();
  EXPECT_TRUE(platform::hapticEventsForTesting().empty());
}

}  // namespace
