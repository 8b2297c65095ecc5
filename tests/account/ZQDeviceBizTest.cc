#include "sdk/account/ZQDeviceBiz.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Authorization.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQKeychain.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualClockTest.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace {

using platform::Dictionary;
using platform::Value;

// A fresh device and app bundle on the manual clock. The shared state is the process's
// singleton: each case starts it from known values, with no lookup in flight.
class ZQDeviceBizTest : public ManualClockTest {
 protected:
  ZQDeviceBizTest() {
    // The reachability monitor asks for a lookup once it starts: let that one end first.
    RequestData::shareManager();
    platform::MainLoop::main().runUntilIdle();
    waitForLookup();
    state().setLocalIP("0.0.0.0");
    state().setCountry("US");
    state().setServerTime(1700000000);
  }
  ~ZQDeviceBizTest() override {
    waitForLookup();
    ZQPhpHeartbeat::shareInstance().setO_toolUrl("");
  }

  static ZQSDKInfoModel& state() { return ZQSDKInfoModel::singleton(); }

  static void waitForLookup() {
    EXPECT_TRUE(pumpUntil([] { return !ZQDeviceBiz::isLookingUpForTesting(); }));
  }

  TestDevice testDevice_;
};

// --- Device dictionary and facts ------------------------------------------------------------

TEST_F(ZQDeviceBizTest, TheDeviceDictionaryHoldsTheDeviceAndAppFacts) {
  platform::Device& device = testDevice_.device();
  device.setSettingForTesting("deviceName", "Ada的iPhone");
  device.setSettingForTesting("systemVersion", "17.1");
  device.setSettingForTesting("machine", "iPhone13,2");
  device.setSettingForTesting("carrierMCC", "440");
  device.setSettingForTesting("carrierMNC", "10");

  EXPECT_EQ(Value(ZQDeviceBiz::setupDic()), Value(Dictionary{
                                                {"deviceName", "Ada的iPhone"},
                                                {"systemVersion", "17.1"},
                                                {"uuid", ZQKeychain::getUUID()},
                                                {"model", "iPhone 12"},
                                                {"netcode", "44010"},
                                                {"appVersion", "1.0.0"},
                                                {"appBuildVersion", "1"},
                                                {"appName", "Sarvendel"},
                                            }));
}

TEST_F(ZQDeviceBizTest, MissingFactsLeaveTheirKeysAbsent) {
  testDevice_.writeBundlePlist("Info.plist",
                               Dictionary{{"CFBundleIdentifier", "com.sarvendel.test"}});
  testDevice_.device().setSettingForTesting("carrierMCC", "");
  testDevice_.device().setSettingForTesting("carrierMNC", "");

  const Dictionary dictionary = ZQDeviceBiz::setupDic();
  for (const char* key : {"deviceName", "netcode", "appVersion", "appBuildVersion", "appName"}) {
    EXPECT_EQ(dictionary.find(key), nullptr) << key;
  }
  EXPECT_EQ(dictionary["systemVersion"], Value("16.4"));
}

TEST_F(ZQDeviceBizTest, TheDeviceDictionaryIsBuiltOnceAndHandedOutAsCopies) {
  const Dictionary first = ZQDeviceBiz::getMuDic();
  testDevice_.device().setSettingForTesting("systemVersion", "99.0");
  EXPECT_EQ(ZQDeviceBiz::getMuDic(), first);
  Dictionary copy = ZQDeviceBiz::getDeviceInfo();
  EXPECT_EQ(copy, first);
  copy.set("systemVersion", "changed");
  EXPECT_EQ(ZQDeviceBiz::getMuDic(), first);
}

TEST_F(ZQDeviceBizTest, ModelNamesComeFromTheHardwareIdentifier) {
  const struct {
    const char* machine;
    const char* name;
  } cases[] = {
      {"iPhone6,2", "iPhone 5S"},
      {"iPhone10,1", "iPhone 8(A1863、A1906)"},
      {"iPhone10,6", "iPhone X"},
      {"iPhone13,3", "iPhone 12 Pro"},
      {"iPad5,3", "iPad Air 2"},
      {"iPad5,4", "iPad Air 2"},
      {"iPad8,12", "iPad Pro (12.9-inch) (4nd)"},
      {"x86_64", "Simulator"},
      {"iPhone15,2", "iPhone15,2"},
      {"iPhone6,20", "iPhone6,20"},
  };
  for (const auto& c : cases) {
    testDevice_.device().setSettingForTesting("machine", c.machine);
    EXPECT_EQ(ZQDeviceBiz::deviceModel(), c.name) << c.machine;
  }
}

TEST_F(ZQDeviceBizTest, TheCarrierCodeJoinsCountryAndNetworkCodes) {
  const struct {
    const char* mcc;
    const char* mnc;
    const char* code;
  } cases[] = {{"460", "01", "46001"}, {"310", "", "310"}, {"", "", ""}};
  for (const auto& c : cases) {
    testDevice_.device().setSettingForTesting("carrierMCC", c.mcc);
    testDevice_.device().setSettingForTesting("carrierMNC", c.mnc);
    EXPECT_EQ(ZQDeviceBiz::getCarrierInfo(), c.code) << c.mcc << "/" << c.mnc;
  }
}

TEST_F(ZQDeviceBizTest, ProcessorCountAndMemoryComeFromTheDevice) {
  testDevice_.device().setSettingForTesting("processorCount", 8);
  testDevice_.device().setSettingForTesting("physicalMemory", int64_t{3221225472});
  EXPECT_EQ(ZQDeviceBiz::getCpuInfo(), (Dictionary{{"cpunum", 8}}));
  EXPECT_EQ(ZQDeviceBiz::getTotalMemorySize(), "3.00 GB");
}

TEST_F(ZQDeviceBizTest, TheSystemQueriesAnswerSizeTexts) {
  for (const std::string& text :
       {ZQDeviceBiz::getAvailableMemorySize(), ZQDeviceBiz::getTotalDiskSize(),
        ZQDeviceBiz::getAvailableDiskSize()}) {
    EXPECT_NE(text, "内存查找失败");
    EXPECT_TRUE(text.ends_with(" B") || text.ends_with(" KB") || text.ends_with(" MB") ||
                text.ends_with(" GB"))
        << text;
  }
}

TEST(ZQDeviceBizSizeTextTest, SizesAreWrittenInTheLargestFittingUnit) {
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 B"},
      {9, "0 B"},
      {10, "< 1 KB"},
      {1023, "< 1 KB"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"},
      {1073741823, "1024.00 MB"},
      {1073741824, "1.00 GB"},
      {6442450944, "6.00 GB"},
      // What a failed file-system query gives.
      {std::numeric_limits<uint64_t>::max(), "17179869184.00 GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQDeviceBiz::fileSizeToString(c.bytes), c.text) << c.bytes;
  }
}

TEST_F(ZQDeviceBizTest, TheLanguageIsReadOnceAndTheCountryIsTheSharedOne) {
  const std::string language = ZQDeviceBiz::getCurrentLanguage();
  testDevice_.device().setSettingForTesting("preferredLanguages",
                                            platform::Array{"zz-Other-XX"});
  EXPECT_EQ(ZQDeviceBiz::getCurrentLanguage(), language);
  state().setCountry("VN");
  EXPECT_EQ(ZQDeviceBiz::getCountry(), "VN");
}

// --- Permissions ----------------------------------------------------------------------------

TEST_F(ZQDeviceBizTest, TheNetworkPermissionIsTheSharedFlag) {
  for (const bool allowed : {true, false}) {
    state().setHasNetworkAuthority(allowed);
    EXPECT_EQ(ZQDeviceBiz::checkPermission(1), allowed);
  }
}

TEST_F(ZQDeviceBizTest, ThePhotoPermissionNeedsFullAuthorization) {
  const struct {
    const char* status;
    bool allowed;
  } cases[] = {{"authorized", true},
               {"limited", false},
               {"denied", false},
               {"restricted", false},
               {"notDetermined", false}};
  for (const auto& c : cases) {
    testDevice_.device().setSettingForTesting("photoAuthorization", c.status);
    EXPECT_EQ(ZQDeviceBiz::checkPermission(2), c.allowed) << c.status;
  }
}

TEST_F(ZQDeviceBizTest, TheNotificationPermissionAnswersTheLastKnownFlagThenRefreshesIt) {
  testDevice_.device().setSettingForTesting("notificationCenterSetting", "enabled");
  state().setHasPushAuthority(false);
  EXPECT_FALSE(ZQDeviceBiz::checkPermission(6));
  EXPECT_TRUE(pumpUntil([] { return state().hasPushAuthority(); }));

  testDevice_.device().setSettingForTesting("notificationCenterSetting", "notSupported");
  EXPECT_TRUE(ZQDeviceBiz::checkPermission(6));
  EXPECT_TRUE(pumpUntil([] { return !state().hasPushAuthority(); }));
}

TEST_F(ZQDeviceBizTest, UnknownPermissionsAreRefusedAndNeverRequested) {
  state().setHasNetworkAuthority(true);
  state().setHasPushAuthority(true);
  testDevice_.device().setSettingForTesting("photoAuthorization", "authorized");
  for (const int64_t type : {0, 3, 4, 5, 7, -1}) {
    EXPECT_FALSE(ZQDeviceBiz::checkPermission(type)) << type;
    ZQDeviceBiz::requestPermission(type);
  }
  EXPECT_TRUE(platform::UserNotificationCenter::current().authorizationRequestsForTesting().empty());
  EXPECT_TRUE(platform::Authorization::requestsForTesting().empty());
}

TEST_F(ZQDeviceBizTest, RequestsAskForTheirOwnAuthorization) {
  using Option = platform::UserNotificationAuthorizationOption;
  ZQDeviceBiz::requestPermission(6);
  ZQDeviceBiz::setupPushWithApplication(platform::Application::shared(), {});
  EXPECT_EQ(platform::UserNotificationCenter::current().authorizationRequestsForTesting(),
            (std::vector<uint32_t>{Option::kBadge | Option::kSound | Option::kAlert,
                                   Option::kSound | Option::kAlert}));

  ZQDeviceBiz::requestPermission(2);
  EXPECT_EQ(platform::Authorization::requestsForTesting(),
            std::vector<std::string>{platform::kAuthorizationPhotoLibrary});
  EXPECT_TRUE(ZQDeviceBiz::checkPermission(2));
}

// --- Local notice ---------------------------------------------------------------------------

class ZQDeviceBizNoticeTest : public ZQDeviceBizTest {
 protected:
  ZQDeviceBizNoticeTest() {
    testDevice_.device().setSettingForTesting("notificationAuthorization", "authorized");
    platform::Application::shared().setApplicationIconBadgeNumber(0);
  }

  static int64_t now() { return static_cast<int64_t>(platform::Clock::current().now()); }

  static std::vector<platform::UserNotificationRequest> pending() {
    std::mutex mutex;
    std::optional<std::vector<platform::UserNotificationRequest>> found;
    platform::UserNotificationCenter::current().getPendingNotificationRequests(
        [&](std::vector<platform::UserNotificationRequest> requests) {
          std::lock_guard<std::mutex> lock(mutex);
          found = std::move(requests);
        });
    EXPECT_TRUE(pumpUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return found.has_value();
    }));
    std::lock_guard<std::mutex> lock(mutex);
    return found.value_or(std::vector<platform::UserNotificationRequest>{});
  }

  static size_t deliveredCount() {
    std::atomic<int> count{-1};
    platform::UserNotificationCenter::current().getDeliveredNotifications(
        [&](std::vector<platform::UserNotification> list) {
          count.store(static_cast<int>(list.size()));
        });
    EXPECT_TRUE(pumpUntil([&] { return count.load() >= 0; }));
    return static_cast<size_t>(count.load());
  }
};

TEST_F(ZQDeviceBizNoticeTest, TheNoticeCarriesItsTextsSoundAndTheNextBadge) {
  platform::Application::shared().setApplicationIconBadgeNumber(4);
  ZQDeviceBiz::addLocalNoticeWithTitle("标题", "副标题", "内容", now() + 100);

  const auto requests = pending();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].identifier, "locatNotification");
  EXPECT_EQ(requests[0].content.title, "标题");
  EXPECT_EQ(requests[0].content.subtitle, "副标题");
  EXPECT_EQ(requests[0].content.body, "内容");
  EXPECT_TRUE(requests[0].content.sound);
  EXPECT_EQ(requests[0].content.badge, std::optional<int64_t>(5));
  ASSERT_TRUE(requests[0].trigger.has_value());
  EXPECT_EQ(requests[0].trigger->timeInterval(), 100);
}

TEST_F(ZQDeviceBizNoticeTest, TheDelayIsTheTimeLeftButAtLeastOneSecond) {
  const struct {
    int64_t ahead;
    double delay;
  } cases[] = {{-3600, 1}, {0, 1}, {1, 1}, {2, 2}, {86400, 86400}};
  for (const auto& c : cases) {
    ZQDeviceBiz::addLocalNoticeWithTitle("t", "s", "b", now() + c.ahead);
    const auto requests = pending();
    ASSERT_EQ(requests.size(), 1u) << "a new notice replaces the pending one";
    EXPECT_EQ(requests[0].trigger->timeInterval(), c.delay) << c.ahead;
  }
}

TEST_F(ZQDeviceBizNoticeTest, ANoticeForAPastTimeFiresAfterOneSecond) {
  ZQDeviceBiz::addLocalNoticeWithTitle("t", "s", "b", now() - 10);
  clock_.advance(0.9);
  EXPECT_EQ(deliveredCount(), 0u);
  clock_.advance(0.1);
  EXPECT_EQ(deliveredCount(), 1u);
}

TEST_F(ZQDeviceBizNoticeTest, RemovingAllClearsTheBadgeAndThePendingNotices) {
  platform::Application::shared().setApplicationIconBadgeNumber(3);
  ZQDeviceBiz::addLocalNoticeWithTitle("t", "s", "b", now() + 60);
  ZQDeviceBiz::removeAllNotification();
  EXPECT_EQ(platform::Application::shared().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(pending().empty());
  clock_.advance(60);
  EXPECT_EQ(deliveredCount(), 0u);
}

}  // namespace
