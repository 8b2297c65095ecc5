/*
 * Reads facts from three sources: the main bundle's info values, the device settings, and the
 * Linux process and system statistics. Bundle getters funnel through getMainBundleInfoWithKey()
 * and device getters through deviceSetting(), so a key's fallback is chosen in the getter itself.
 * The memory getters and getCpuUsage() report a failed query by different values: kQueryFailed for
 * memory and -1 for the processor. The two locale getters share firstPreferredLanguage(), one as
 * its source and the other as a fallback.
 */
#include "sdk/core/ZQSDK_Tool_SysInfo.h"

#include <dirent.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/storage/Bundle.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

constexpr double kMebibyte = 1024.0 * 1024.0;

// Hands back the untyped value, so each getter decides what a missing setting means, for instance
// textOr("").
platform::Value deviceSetting(std::string_view key) {
  return platform::Device::current().setting(key);
}

// Resident set size of this process in bytes, from /proc/self/statm (pages).
std::optional<double> residentBytes() {
  // The resident count is the second number in statm, so the total before it has to be read to get
  // past it.
  std::ifstream statm("/proc/self/statm");
  long long totalPages = 0;
  long long residentPages = 0;
  // This one test also covers a file that did not open, because extraction from a failed stream
  // fails too.
  if (!(statm >> totalPages >> residentPages)) return std::nullopt;
  // 25600 resident pages of 4096 bytes give 104857600 bytes, which residentMebibytes() turns into
  // 100.
  return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Both getRamMemory() and getUsedMemory() end here, so they report the same measure.
double residentMebibytes() {
  std::optional<double> bytes = residentBytes();
  return bytes ? *bytes / kMebibyte : ZQSDK_Tool_SysInfo::kQueryFailed;
}

// "%f" prints six decimals, so 1170 becomes "1170.000000". snprintf cuts a longer text to the
// buffer instead of overrunning it.
std::string fixedText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// The first preferred language, nullopt when the device lists none.
std::optional<std::string> firstPreferredLanguage() {
  // Kept in a local because array() gives a pointer, which must not outlive the value it came
  // from.
  const platform::Value languages = deviceSetting("preferredLanguages");
  const platform::Array* list = languages.array();
  // Just the first entry is considered: if it is not text, the answer is nullopt even when later
  // entries are.
  if (list == nullptr || list->empty() || !list->front().isText()) return std::nullopt;
  return *list->front().text();
}

// Accepts two capital ASCII letters or three digits: "US" and "419" pass, "us" and "Hant" do not.
// The size tests matter because all_of is true for an empty range.
bool isRegionCode(std::string_view piece) {
  const bool letters = piece.size() == 2 && std::all_of(piece.begin(), piece.end(), [](char c) {
                         return c >= 'A' && c <= 'Z';
                       });
  const bool digits = piece.size() == 3 && std::all_of(piece.begin(), piece.end(), [](char c) {
                        return c >= '0' && c <= '9';
                      });
  return letters || digits;
}

// Share of one processor that a thread used over its lifetime, from its /proc stat line; nullopt
// when the line does not read. A thread younger than a clock tick counts as idle.
std::optional<double> threadUsage(const std::string& statLine, double uptimeSeconds,
                                  double ticksPerSecond) {
  // The command name (field 2) may hold blanks and parentheses: fields resume after the last ')'.
  const size_t close = statLine.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // What follows the command name starts at field 3, which is why the loop below counts from 3 and
  // not from 1.
  std::istringstream fields(statLine.substr(close + 1));
  std::string field;
  double utime = 0;
  double stime = 0;
  double starttime = 0;
  // Fields 14 and 15 are the user and system time, field 22 the start time since boot, all in
  // clock ticks. A line that ends before field 22 gives nullopt.
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return std::nullopt;
    if (number == 14) utime = std::strtod(field.c_str(), nullptr);
    if (number == 15) stime = std::strtod(field.c_str(), nullptr);
    if (number == 22) starttime = std::strtod(field.c_str(), nullptr);
  }
  // With an uptime of 1000 s, 100 ticks per second and a start at tick 90000, the age is 100 s;
  // 2500 ticks of processor time are 25 s, so the share is 0.25.
  const double age = uptimeSeconds - starttime / ticksPerSecond;
  // Keeps the division below from a zero or negative age. The age can be negative because
  // getCpuUsage() reads the uptime before it lists the threads, so a thread may start after that
  // reading.
  if (age * ticksPerSecond < 1) return 0.0;
  // Tick rounding can make a young thread's time exceed its age, hence the cap at one processor.
  return std::min(1.0, (utime + stime) / ticksPerSecond / age);
}

}  // namespace

platform::Value ZQSDK_Tool_SysInfo::getMainBundleInfoWithKey(std::string_view key) {
  return platform::Bundle::main().infoValue(key);
}

platform::Value ZQSDK_Tool_SysInfo::getBundleid() {
  return getMainBundleInfoWithKey("CFBundleIdentifier");
}

platform::Value ZQSDK_Tool_SysInfo::getAppName() {
  return getMainBundleInfoWithKey("CFBundleDisplayName");
}

platform::Value ZQSDK_Tool_SysInfo::getAppVersion() {
  return getMainBundleInfoWithKey("CFBundleShortVersionString");
}

platform::Value ZQSDK_Tool_SysInfo::getAppBuildVersion() {
  return getMainBundleInfoWithKey("CFBundleVersion");
}

std::string ZQSDK_Tool_SysInfo::getIDFA() { return "empty"; }

std::string ZQSDK_Tool_SysInfo::getMachineModel() {
  // Read once, thread-safely, on the first call (a function-local static).
  static const std::string machine = deviceSetting("machine").textOr("");
  return machine;
}

std::string ZQSDK_Tool_SysInfo::getSysVersion() { return deviceSetting("systemVersion").textOr(""); }

double ZQSDK_Tool_SysInfo::getRamMemory() { return residentMebibytes(); }

double ZQSDK_Tool_SysInfo::getUsedMemory() { return residentMebibytes(); }

double ZQSDK_Tool_SysInfo::getAvailableMemory() {
  // The word struct is required: the function sysinfo has the same name and hides the type.
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return kQueryFailed;
  // freeram counts units of mem_unit bytes, not bytes. Converting to double first keeps the
  // product from overflowing an integer.
  return static_cast<double>(info.freeram) * info.mem_unit / kMebibyte;
}

std::string ZQSDK_Tool_SysInfo::getScreenResolution() {
  // The stored sizes are multiplied by the scale to get pixels: a width of 390 at scale 3 gives
  // "1170.000000".
  const double scale = deviceSetting("screenScale").doubleValue();
  const platform::Dictionary size{
      {"width", fixedText(deviceSetting("screenWidth").doubleValue() * scale)},
      {"height", fixedText(deviceSetting("screenHeight").doubleValue() * scale)},
  };
  return ZQSDK_Tool::getJsonStrWithDic(size);
}

bool ZQSDK_Tool_SysInfo::getDeviceIsUseProxy() {
  return deviceSetting("httpProxyEnabled").boolValue();
}

platform::Value ZQSDK_Tool_SysInfo::getSysDefaultLanguageCode() {
  const std::optional<std::string> language = firstPreferredLanguage();
  if (!language) {
    platform::systemLog("exception-->no preferred language");
    return {};
  }
  // The script tests come before the cut at '-', which would drop the script. "zh-Hans-US" gives
  // "zh-CN" and "zh-Hant-HK" gives "zh-TW", whatever the region.
  if (language->find("zh-Hans") != std::string::npos) return "zh-CN";
  if (language->find("zh-Hant") != std::string::npos) return "zh-TW";
  // "en-GB" gives "en". Without a hyphen find() returns npos and substr keeps the whole text, so
  // "ja" stays "ja"; a Chinese tag without a script, such as "zh-HK", gives "zh".
  const std::string code = language->substr(0, language->find('-'));
  // "fil-PH" has been cut to "fil" by now and is answered as "tl".
  if (code.find("fil") != std::string::npos) return "tl";
  return code;
}

platform::Value ZQSDK_Tool_SysInfo::getSysDefaultCountryCode() {
  std::string locale = deviceSetting("localeIdentifier").textOr("");
  // An empty identifier counts as missing. If there is no preferred language either, the text
  // stays empty and the separator search below answers absent.
  if (locale.empty()) locale = firstPreferredLanguage().value_or("");
  // Drops a keyword suffix, so "en_US@calendar=buddhist" becomes "en_US"; otherwise a separator
  // inside the suffix could be taken for the one before the region.
  locale = locale.substr(0, locale.find('@'));
  // The last separator is used because a script may stand before the region: "zh-Hans_CN" gives
  // "CN".
  const size_t separator = locale.find_last_of("_-");
  if (separator == std::string::npos) return {};
  const std::string region = locale.substr(separator + 1);
  // The last piece need not be a region: "zh-Hant" ends in a script, fails the test and gives
  // absent.
  return isRegionCode(region) ? platform::Value(region) : platform::Value();
}

float ZQSDK_Tool_SysInfo::getCpuUsage() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  double uptime = 0;
  // Stays 0 when the file cannot be read, which the check below treats as failure.
  std::ifstream("/proc/uptime") >> uptime;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  // Shares are added, not averaged: two threads at 0.25 and 1.0 give 125.
  double sum = 0;
  bool failed = uptime <= 0 || ticksPerSecond <= 0;
  // Once failed is set, readdir is not called again and the loop ends, yet control still reaches
  // closedir().
  while (dirent* entry = failed ? nullptr : readdir(tasks)) {
    // Skips the "." and ".." entries; the other names are thread ids.
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
    std::string line;
    if (!stat) continue;  // the thread ended since the listing
    std::getline(stat, line);
    std::optional<double> usage = threadUsage(line, uptime, ticksPerSecond);
    if (!usage) failed = true;
    else sum += *usage;
  }
  // Comes before the failure return so that the directory handle is released on both paths.
  closedir(tasks);
  if (failed) return -1;
  // A fully busy thread counts 1.0: one processor, 100 percent.
  return static_cast<float>(sum * 100);
}

void ZQSDK_Tool_SysInfo::setShortVibrator() {
  if (deviceSetting("systemVersion").integerValue() < 10) return;
  platform::ImpactFeedbackGenerator generator(platform::ImpactStyle::kMedium);
  // prepare() goes first so that the generator is ready when the impact is asked for.
  generator.prepare();
  generator.impactOccurred();
}
