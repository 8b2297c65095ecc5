#include <gtest/gtest.h>

#include <string>

#include "platform/device/Reachability.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/RequestData.h"
#include "tests/net/RequestDataTestSupport.h"

namespace {

using platform::Value;

TEST_F(RequestDataTest, TheNetworkTypeFollowsTheConnectionAndItsRadioTechnology) {
  const struct {
    const char* network;
    const char* radio;  // nullptr: the device's default
    const char* systemVersion;
    Value netType;  // absent: left as it was
    bool authority;
  } cases[] = {
      {"wifi", nullptr, "16.4", "WiFi", true},
      {"cellular", "GPRS", "16.4", "2G", true},
      {"cellular", "Edge", "16.4", "2G", true},
      {"cellular", "CDMA1x", "16.4", "2G", true},
      {"cellular", "WCDMA", "16.4", "3G", true},
      {"cellular", "HSDPA", "16.4", "3G", true},
      {"cellular", "HSUPA", "16.4", "3G", true},
      {"cellular", "CDMAEVDORev0", "16.4", "3G", true},
      {"cellular", "CDMAEVDORevA", "16.4", "3G", true},
      {"cellular", "CDMAEVDORevB", "16.4", "3G", true},
      {"cellular", "eHRPD", "16.4", "3G", true},
      {"cellular", "LTE", "16.4", "4G", true},
      {"cellular", "NRNSA", "14.1", "5G NSA", true},
      {"cellular", "NR", "16.4", "5G", true},
      {"cellular", "NR", "14.0.1", "未知网络", true},
      {"cellular", "NRNSA", "13.7", "未知网络", true},
      {"cellular", "Satellite", "16.4", "未知网络", true},
      {"cellular", "", "16.4", Value(), true},  // the device cannot tell its technology
      {"none", nullptr, "16.4", "disconnect", false},
      {"mystery", nullptr, "16.4", "unknow", true},
  };
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  platform::Device& device = testDevice.device();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + (c.radio ? c.radio : "") + " " + c.systemVersion);
    device.setSettingForTesting("network", c.network);
    device.setSettingForTesting("radioTechnology", c.radio ? Value(c.radio) : Value());
    device.setSettingForTesting("systemVersion", c.systemVersion);
    info.setNetType("before");
    info.setHasNetworkAuthority(!c.authority);
    RequestData::networkingMinor();
    EXPECT_EQ(info.netType(), Value("before"));  // reported later, on the main loop
    platform::MainLoop::main().runUntilIdle();
    EXPECT_EQ(info.netType(), c.netType.isAbsent() ? Value("before") : c.netType);
    EXPECT_EQ(info.hasNetworkAuthority(), c.authority);
  }
}

TEST_F(RequestDataTest, ReachabilityChangesReachTheSharedState) {
  ZQSDKInfoModel& info = ZQSDKInfoModel::singleton();
  info.setCanlog(true);
  RequestData::networkingMinor();
  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(info.netType(), Value("WiFi"));

  testing::internal::CaptureStdout();
  platform::Reachability::shared().setNetworkForTesting("none");
  platform::MainLoop::main().runUntilIdle();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(info.netType(), Value("disconnect"));
  EXPECT_FALSE(info.hasNetworkAuthority());
  EXPECT_NE(log.find("无法连接到因特网，请检查数据流量或WiFi是否开启，或是否允许APP使用数据流量"),
            std::string::npos);

  testDevice.device().setSettingForTesting("radioTechnology", "LTE");
  platform::Reachability::shared().setNetworkForTesting("cellular");
  platform::MainLoop::main().runUntilIdle();
  EXPECT_EQ(info.netType(), Value("4G"));
  EXPECT_TRUE(info.hasNetworkAuthority());
}

}  // namespace
