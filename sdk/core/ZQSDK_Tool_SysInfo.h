#pragma once
// Facts about the application (main bundle), the device (the simulated device's settings) and
// the running process (Linux process statistics), and one short haptic tap.
//
// Contract:
// - Memory sizes are mebibytes (bytes / 1024 / 1024, unrounded). A failed system query answers
//   kQueryFailed (2^63), never 0.
// - The machine model is read once per process and cached; nothing else is kept between calls.
// Thread-safety: every operation may be called from any thread.

#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ZQSDK_Tool_SysInfo {
 public:
  static constexpr double kQueryFailed = 9223372036854775808.0;  // 2^63

  ZQSDK_Tool_SysInfo() = delete;

  // The main bundle's Info.plist value under `key`; absent when missing.
  static platform::Value getMainBundleInfoWithKey(std::string_view key);
  static platform::Value getBundleid();          // CFBundleIdentifier
  static platform::Value getAppName();           // CFBundleDisplayName
  static platform::Value getAppVersion();        // CFBundleShortVersionString
  static platform::Value getAppBuildVersion();   // CFBundleVersion
  // Always "empty": the advertising identifier is never read.
  static std::string getIDFA();
  // The device's hardware identifier ("machine"), read at the first call and kept.
  static std::string getMachineModel();
  static std::string getSysVersion();
  // The process's resident memory.
  static double getRamMemory();
  static double getUsedMemory();
  // The system's free memory.
  static double getAvailableMemory();
  // {"width", "height"} of the main screen in pixels, each "%f" text, as single-line JSON.
  static std::string getScreenResolution();
  // The device's "httpProxyEnabled" setting; no when absent.
  static bool getDeviceIsUseProxy();
  // "zh-CN" for Simplified and "zh-TW" for Traditional Chinese, "tl" for Filipino, else the
  // language part of the first preferred language; absent (logged) when there is none.
  static platform::Value getSysDefaultLanguageCode();
  // The region of the current locale (the device's "localeIdentifier", else the first preferred
  // language); absent when it names no region.
  static platform::Value getSysDefaultCountryCode();
  // Processor use of all threads as a percentage of one processor (may exceed 100); each
  // thread counts its processor time over its lifetime. -1 when the threads cannot be read.
  static float getCpuUsage();
  // One medium haptic impact (system version 10 and later).
  static void setShortVibrator();
};
