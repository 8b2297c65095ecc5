#include "sdk/net/RequestReachability.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/Device.h"
#include "platform/device/Reachability.h"
#include "platform/device/Telephony.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"

namespace {

using Status = platform::Reachability::Status;

// The 5G technology names exist from system 14.1 on.
bool systemKnowsNewRadio() {
  const std::string version = platform::Device::current().setting("systemVersion").textOr();
  char* rest = nullptr;
  const long major = std::strtol(version.c_str(), &rest, 10);
  const long minor = *rest == '.' ? std::strtol(rest + 1, nullptr, 10) : 0;
  return major > 14 || (major == 14 && minor >= 1);
}

std::string mobileNetworkType(std::string_view technology) {
  using namespace platform;
  if (technology == kRadioAccessTechnologyGPRS || technology == kRadioAccessTechnologyEdge ||
      technology == kRadioAccessTechnologyCDMA1x) {
    return "2G";
  }
  if (technology == kRadioAccessTechnologyWCDMA || technology == kRadioAccessTechnologyHSDPA ||
      technology == kRadioAccessTechnologyHSUPA ||
      technology == kRadioAccessTechnologyCDMAEVDORev0 ||
      technology == kRadioAccessTechnologyCDMAEVDORevA ||
      technology == kRadioAccessTechnologyCDMAEVDORevB ||
      technology == kRadioAccessTechnologyeHRPD) {
    return "3G";
  }
  if (technology == kRadioAccessTechnologyLTE) return "4G";
  if (systemKnowsNewRadio()) {
    if (technology == kRadioAccessTechnologyNRNSA) return "5G NSA";
    if (technology == kRadioAccessTechnologyNR) return "5G";
  }
  return "未知网络";
}

void statusChanged(Status status) {
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  switch (status) {
    case Status::kReachableViaWiFi:
      info.setNetType("WiFi");
      break;
    case Status::kReachableViaWWAN:
      if (auto technology = platform::Telephony::currentRadioAccessTechnology()) {
        info.setNetType(mobileNetworkType(*technology));
      }
      break;
    case Status::kNotReachable:
      info.setHasNetworkAuthority(false);
      info.setNetType("disconnect");
      ZQ_LOG("无法连接到因特网，请检查数据流量或WiFi是否开启，或是否允许APP使用数据流量");
      ZQDeviceBiz::getDeviceIP(true);
      return;
    case Status::kUnknown:
      info.setNetType("unknow");
      break;
  }
  info.setHasNetworkAuthority(true);
  ZQDeviceBiz::getDeviceIP(true);
}

}  // namespace

void RequestReachability::install() {
  platform::Reachability& reachability = platform::Reachability::shared();
  reachability.setStatusHandler(statusChanged);
  reachability.startMonitoring();
}
