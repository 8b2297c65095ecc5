#include "sdk/account/ZQDeviceBiz.h"

#include <arpa/inet.h>
#include <sys/statvfs.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/Authorization.h"
#include "platform/device/Device.h"
#include "platform/device/Telephony.h"
#include "platform/net/HttpTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/storage/Bundle.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQKeychain.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

constexpr int64_t kPermissionNetwork = 1;
constexpr int64_t kPermissionPhotoLibrary = 2;
constexpr int64_t kPermissionNotifications = 6;

// The server's time is trusted only past this (2020-09-13), so an unset clock never wins.
constexpr int64_t kPlausibleServerTime = 1600000000;

// Shorter answers of the echo service cannot be an address.
constexpr size_t kShortestEchoedAddress = 8;

constexpr char kEchoServiceConfigKey[] = "ip_echo_url";
constexpr char kLocalNoticeIdentifier[] = "locatNotification";

// Kept to one lookup at a time: set by the caller that starts one, cleared by its last step.
std::atomic<bool>& lookupInFlight() {
  static std::atomic<bool> inFlight{false};
  return inFlight;
}

void putIfPresent(platform::Dictionary& dictionary, std::string key, platform::Value value) {
  if (!value.isNone()) dictionary.set(std::move(key), std::move(value));
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Keeps the previous value of a field for an answer that lacks it.
void setIfPresent(const platform::Value& value, void (ZQSDKInfoModel::*setter)(std::string)) {
  if (!value.isNone()) (ZQSDKInfoModel::singleton().*setter)(value.describe());
}

void finishLookup() { lookupInFlight().store(false); }

void applyLookupAnswer(const platform::Value& answer) {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  const platform::Value& result = answer["result"];
  const int64_t timestamp = answer["timestamp"].integerValue();
  if (timestamp > kPlausibleServerTime) state.setServerTime(timestamp);
  ZQ_LOG(platform::format("时间戳、IP获取 time:%ld result:%@", timestamp,
                          NSString_ZQExtension::dicToJson(result)));
  setIfPresent(result["ip"], &ZQSDKInfoModel::setLocalIP);
  setIfPresent(result["city"], &ZQSDKInfoModel::setCountry);
  ZQAnalyticsBiz::activeReport();
}

bool isIpAddress(const std::string& text) {
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), address) == 1 ||
         inet_pton(AF_INET6, text.c_str(), address) == 1;
}

// The echo service's body when it answered with success and the body is an IPv4 or IPv6
// address: anything else (a portal's page, an error text) would become the address of every
// later request.
std::optional<std::string> echoedText(const platform::HttpTransferOutcome& outcome) {
  if (!outcome.answered || outcome.statusCode < 200 || outcome.statusCode > 299) {
    return std::nullopt;
  }
  const std::string body(outcome.body.begin(), outcome.body.end());
  std::string text(trimmed(body));
  if (!isIpAddress(text)) return std::nullopt;
  return text;
}

// Asks the echo service for the address when the tools server could not tell it.
void fallBackToEchoService(const platform::Value& failure) {
  const platform::Value config = ZQCache::getConfigInfo();
  const std::string url = config[kEchoServiceConfigKey].textOr();
  auto finish = [failure](std::optional<std::string> echoed) {
    ZQ_LOG(platform::format("时间戳、IP请求 失败 result:%@ 外网获取到的IP：%@", failure,
                            echoed ? platform::Value(*echoed) : platform::Value()));
    if (echoed && characterCount(*echoed) >= kShortestEchoedAddress) {
      ZQSDKInfoModel::singleton().setLocalIP(*echoed);
    }
    finishLookup();
  };
  if (url.empty()) {
    finish(std::nullopt);
    return;
  }
  platform::HttpTransfer transfer;
  transfer.url = url;
  transfer.extraCaFile = platform::Device::current().setting("httpsCAFile").textOr();
  platform::HttpTransport::shared().start(
      std::move(transfer), [finish](platform::HttpTransferOutcome outcome) {
        platform::MainLoop::main().post(
            [finish, echoed = echoedText(outcome)]() mutable { finish(std::move(echoed)); });
      });
}

void startLookup() {
  const std::string url =
      NSString_ZQExtension::toolURL(ZQRequestAPI::singleton().getIPAndCountry());
  RequestData::tool_getURL(url, platform::Dictionary{},
                           [](int32_t, bool ok, const platform::Value& response) {
                             if (!ok) {
                               fallBackToEchoService(response);
                               return;
                             }
                             applyLookupAnswer(response);
                             finishLookup();
                           });
}

std::optional<uint64_t> meminfoBytes(std::string_view field) {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.compare(0, field.size(), field) != 0 || line.size() <= field.size() ||
        line[field.size()] != ':') {
      continue;
    }
    std::istringstream value(line.substr(field.size() + 1));
    uint64_t kibibytes = 0;
    if (value >> kibibytes) return kibibytes * 1024;
    return std::nullopt;
  }
  return std::nullopt;
}

// Blocks × block size of the file system holding `path`; all bits set when it cannot be read.
uint64_t fileSystemBytes(const char* path, bool available) {
  struct statvfs facts {};
  if (statvfs(path, &facts) != 0) return std::numeric_limits<uint64_t>::max();
  const uint64_t blocks = available ? facts.f_bavail : facts.f_blocks;
  return blocks * facts.f_frsize;
}

}  // namespace

platform::Dictionary ZQDeviceBiz::getDeviceInfo() { return getMuDic(); }

const platform::Dictionary& ZQDeviceBiz::getMuDic() {
  static const platform::NoDestructor<platform::Dictionary> dictionary(setupDic());
  return *dictionary;
}

platform::Dictionary ZQDeviceBiz::setupDic() {
  const platform::Device& device = platform::Device::current();
  const platform::Bundle& bundle = platform::Bundle::main();
  platform::Dictionary dictionary;
  putIfPresent(dictionary, "deviceName", device.setting("deviceName"));
  putIfPresent(dictionary, "systemVersion", device.setting("systemVersion"));
  const std::string uuid = ZQKeychain::getUUID();
  if (!uuid.empty()) dictionary.set("uuid", uuid);
  dictionary.set("model", deviceModel());
  const std::string netcode = getCarrierInfo();
  if (!netcode.empty()) dictionary.set("netcode", netcode);
  putIfPresent(dictionary, "appVersion", bundle.infoValue("CFBundleShortVersionString"));
  putIfPresent(dictionary, "appBuildVersion", bundle.infoValue("CFBundleVersion"));
  putIfPresent(dictionary, "appName", bundle.infoValue("CFBundleDisplayName"));
  return dictionary;
}

std::string ZQDeviceBiz::deviceModel() {
  struct Entry {
    std::string_view machine;
    std::string_view name;
  };
  static constexpr Entry kModels[] = {
      {"iPhone6,2", "iPhone 5S"},
      {"iPhone7,2", "iPhone 6"},
      {"iPhone7,1", "iPhone6 Plus"},
      {"iPhone8,1", "iPhone 6s"},
      {"iPhone8,2", "iPhone6s Plus"},
      {"iPhone8,4", "iPhone SE"},
      {"iPhone9,1", "iPhone 7"},
      {"iPhone9,2", "iPhone7 Plus"},
      {"iPhone10,1", "iPhone 8(A1863、A1906)"},
      {"iPhone10,4", "iPhone 8(A1905)"},
      {"iPhone10,2", "iPhone 8 Plus(A1864、A1898)"},
      {"iPhone10,5", "iPhone 8 Plus(A1897)"},
      {"iPhone10,3", "iPhone X(A1865、A1902)"},
      {"iPhone10,6", "iPhone X"},
      {"iPhone11,8", "iPhoneXR"},
      {"iPhone11,2", "iPhone XS"},
      {"iPhone11,6", "iPhone XS Max"},
      {"iPhone12,1", "iPhone 11"},
      {"iPhone12,3", "iPhone 11 Pro"},
      {"iPhone12,5", "iPhone 11 Pro Max"},
      {"iPhone13,1", "iPhone 12 mini"},
      {"iPhone13,2", "iPhone 12"},
      {"iPhone13,3", "iPhone 12 Pro"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPad3,4", "iPad 4 (WiFi)"},
      {"iPad4,1", "iPad Air"},
      {"iPad5,3", "iPad Air 2"},
      {"iPad5,4", "iPad Air 2"},
      {"iPad6,3", "iPad Pro(9.7)"},
      {"iPad6,4", "iPad Pro(9.7)"},
      {"iPad6,7", "iPad Pro(12.9)"},
      {"iPad6,8", "iPad Pro(12.9)"},
      {"iPad7,1", "iPad Pro (12.9-inch) (2nd)"},
      {"iPad7,2", "iPad Pro (12.9-inch) (2nd)"},
      {"iPad8,11", "iPad Pro (12.9-inch) (4nd)"},
      {"iPad8,12", "iPad Pro (12.9-inch) (4nd)"},
      {"x86_64", "Simulator"},
  };
  const std::string machine = platform::Device::current().setting("machine").textOr();
  for (const Entry& entry : kModels) {
    if (entry.machine == machine) return std::string(entry.name);
  }
  return machine;
}

platform::Dictionary ZQDeviceBiz::getCpuInfo() {
  const int64_t count = platform::Device::current().setting("processorCount").integerValue();
  return platform::Dictionary{{"cpunum", count < 0 ? 0 : count}};
}

std::string ZQDeviceBiz::getCarrierInfo() {
  return platform::Telephony::mobileCountryCode().value_or("") +
         platform::Telephony::mobileNetworkCode().value_or("");
}

std::string ZQDeviceBiz::getCurrentLanguage() {
  static const platform::NoDestructor<std::string> language([] {
    const platform::Value languages = platform::Device::current().setting("preferredLanguages");
    const platform::Array* list = languages.array();
    return list != nullptr && !list->empty() ? list->front().textOr() : std::string();
  }());
  return *language;
}

std::string ZQDeviceBiz::getCountry() { return ZQSDKInfoModel::singleton().country(); }

std::string ZQDeviceBiz::getDeviceIP(bool refresh) {
  const std::string ip = ZQSDKInfoModel::singleton().localIP();
  if (refresh && !lookupInFlight().exchange(true)) startLookup();
  return ip;
}

std::string ZQDeviceBiz::getTotalMemorySize() {
  const platform::Value memory = platform::Device::current().setting("physicalMemory");
  return fileSizeToString(static_cast<uint64_t>(memory.integerValue()));
}

std::string ZQDeviceBiz::getAvailableMemorySize() {
  const std::optional<uint64_t> free = meminfoBytes("MemFree");
  const std::optional<uint64_t> inactive = meminfoBytes("Inactive");
  if (!free || !inactive) return "内存查找失败";
  return fileSizeToString(*free + *inactive);
}

std::string ZQDeviceBiz::getTotalDiskSize() {
  return fileSizeToString(fileSystemBytes("/var", false));
}

std::string ZQDeviceBiz::getAvailableDiskSize() {
  return fileSizeToString(fileSystemBytes("/var", true));
}

std::string ZQDeviceBiz::fileSizeToString(uint64_t bytes) {
  const double n = static_cast<double>(bytes);
  if (bytes < 10) return "0 B";
  if (bytes < 1024) return "< 1 KB";
  if (bytes <= 1048575) return platform::format("%.2f KB", n / 1024.0);
  if (bytes <= 1073741823) return platform::format("%.2f MB", n / 1048576.0);
  return platform::format("%.2f GB", n / 1073741824.0);
}

void ZQDeviceBiz::setupPushWithApplication(platform::Application&, const platform::Dictionary&) {
  platform::UserNotificationCenter::current().requestAuthorization(
      platform::UserNotificationAuthorizationOption::kSound |
          platform::UserNotificationAuthorizationOption::kAlert,
      [](bool, std::optional<platform::UserNotificationError>) {});
}

bool ZQDeviceBiz::checkPermission(int64_t type) {
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  switch (type) {
    case kPermissionNetwork:
      return state.hasNetworkAuthority();
    case kPermissionPhotoLibrary:
      return platform::Authorization::photoLibraryStatus() ==
             platform::PhotoAuthorizationStatus::kAuthorized;
    case kPermissionNotifications: {
      const bool lastKnown = state.hasPushAuthority();
      platform::UserNotificationCenter::current().getNotificationSettings(
          [](const platform::UserNotificationSettings& settings) {
            ZQSDKInfoModel::singleton().setHasPushAuthority(
                settings.notificationCenterSetting == platform::UserNotificationSetting::kEnabled);
          });
      return lastKnown;
    }
    default:
      return false;
  }
}

void ZQDeviceBiz::requestPermission(int64_t type) {
  if (type == kPermissionNotifications) {
    platform::UserNotificationCenter::current().requestAuthorization(
        platform::UserNotificationAuthorizationOption::kBadge |
            platform::UserNotificationAuthorizationOption::kSound |
            platform::UserNotificationAuthorizationOption::kAlert,
        [](bool, std::optional<platform::UserNotificationError>) {});
  } else if (type == kPermissionPhotoLibrary) {
    platform::Authorization::requestPhotoLibrary({});
  }
}

void ZQDeviceBiz::addLocalNoticeWithTitle(const std::string& title, const std::string& subTitle,
                                          const std::string& content, int64_t timeStamp) {
  const int64_t delay = timeStamp - ZQHelper::getTimeStampLong();
  platform::UserNotificationRequest request;
  request.identifier = kLocalNoticeIdentifier;
  request.content.title = title;
  request.content.subtitle = subTitle;
  request.content.body = content;
  request.content.sound = true;
  request.content.badge = platform::Application::shared().applicationIconBadgeNumber() + 1;
  request.trigger =
      platform::UserNotificationTrigger::timeInterval(delay < 2 ? 1.0 : static_cast<double>(delay));
  platform::UserNotificationCenter::current().add(std::move(request), {});
  ZQ_LOG(platform::format("成功添加推送在%lld秒后", delay));
}

void ZQDeviceBiz::removeAllNotification() {
  platform::Application::shared().setApplicationIconBadgeNumber(0);
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
}

bool ZQDeviceBiz::isLookingUpForTesting() { return lookupInFlight().load(); }
