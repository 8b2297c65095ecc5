#pragma once
// Device facts for the SDK and the game, the public-address lookup that also sets the SDK clock
// and the country, three permissions by number, and the single local notice.
//
// Contract:
// - The device dictionary ({"deviceName", "systemVersion", "uuid", "model", "netcode",
//   "appVersion", "appBuildVersion", "appName"}; a missing value leaves its key absent) is built
//   on the first getMuDic() and kept; getDeviceInfo() hands out copies. The first preferred
//   language is read on the first getCurrentLanguage() and kept.
// - getDeviceIP(refresh) answers the shared state's localIP as it is at the call. With refresh
//   it also starts a lookup, unless one is in flight: a signed GET of the tools server's
//   "/api/Ip". An answer with code 200 sets the SDK clock to its "timestamp" when that exceeds
//   1600000000, localIP and country from its "result" "ip" and "city" (an absent or null value
//   keeps the previous one), then sends the first-activation report. Any other answer falls
//   back to the plain-text echo service of the configuration key "ip_echo_url" (none: no
//   fallback), whose answer, trimmed of white space, replaces localIP when longer than 7
//   characters. The lookup is in flight until its last step has run; nothing is reported.
// - Permissions: 1 network (the shared flag the reachability monitor keeps), 2 photo library
//   (authorized only; limited is no), 6 notifications (the shared flag as last known; the check
//   also refreshes it from the notification centre's setting, later). Other numbers: a check
//   gives false, a request does nothing.
// - The local notice has the identifier "locatNotification": a new one replaces a pending one.
// Thread-safety: every operation may be called from any thread; the lookup's completions run on
// the main thread. The caches are made once, safely for concurrent first callers; the in-flight
// flag is atomic.

#include <cstdint>
#include <string>

#include "platform/base/Value.h"

namespace platform {
class Application;
}

class ZQDeviceBiz {
 public:
  ZQDeviceBiz() = delete;

  static platform::Dictionary getDeviceInfo();
  static const platform::Dictionary& getMuDic();
  static platform::Dictionary setupDic();
  // The marketing name of the device's hardware identifier; an unknown identifier unchanged.
  static std::string deviceModel();
  // {"cpunum": processor count}.
  static platform::Dictionary getCpuInfo();
  // Carrier country code followed by network code; "" for a missing part.
  static std::string getCarrierInfo();
  static std::string getCurrentLanguage();
  static std::string getCountry();
  static std::string getDeviceIP(bool refresh);

  static std::string getTotalMemorySize();
  // "内存查找失败" when the memory statistics cannot be read.
  static std::string getAvailableMemorySize();
  static std::string getTotalDiskSize();
  static std::string getAvailableDiskSize();
  // "0 B" below 10, "< 1 KB" below 1024, then "%.2f KB", "%.2f MB", "%.2f GB".
  static std::string fileSizeToString(uint64_t bytes);

  // Asks for sound and alert authorization; the answer is not used.
  static void setupPushWithApplication(platform::Application& application,
                                       const platform::Dictionary& options);
  static bool checkPermission(int64_t type);
  static void requestPermission(int64_t type);
  // Schedules the notice at Unix time `timeStamp` (seconds), or 1 s from now when that is less
  // than 2 s away; its badge is the icon badge plus one.
  static void addLocalNoticeWithTitle(const std::string& title, const std::string& subTitle,
                                      const std::string& content, int64_t timeStamp);
  // Sets the icon badge to 0 and removes every pending local notification.
  static void removeAllNotification();

  // Whether an address lookup is in flight (tests).
  static bool isLookingUpForTesting();
};
