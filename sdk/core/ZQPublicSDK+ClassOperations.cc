// The facade's class operations for device facts, permissions, the support screen, Adjust and
// opening other apps.

#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "platform/ui/Application.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/channels/ZQAIHelpBiz.h"
#include "sdk/channels/ZQSDK_Adjust_Processor.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDK_ViewTool.h"

// Static calls into component classes, none of which goes through singleton() here, so calling one
// does not by itself run the facade's start-up in this code. Device facts and permissions come
// from the device component, and the support screen from the support component. Opening the app's
// settings talks to the application object directly. Results are returned as they arrive, and the
// two calls that take further callbacks fill them in locally rather than asking the caller for
// them.
void ZQPublicSDK::showAIHelpRPAWithEntranceId(const platform::Value& entranceId,
                                              const platform::Value& msg) {
  ZQAIHelpBiz::showRPAWithEntranceId(entranceId, msg);
}

void ZQPublicSDK::requestPermission(int64_t type) { ZQDeviceBiz::requestPermission(type); }

bool ZQPublicSDK::checkPermission(int64_t type) { return ZQDeviceBiz::checkPermission(type); }

platform::Dictionary ZQPublicSDK::getDeviceInfo() { return ZQDeviceBiz::getDeviceInfo(); }

std::string ZQPublicSDK::getDeviceIP() { return ZQDeviceBiz::getDeviceIP(false); }

std::string ZQPublicSDK::getCountry() { return ZQDeviceBiz::getCountry(); }

std::string ZQPublicSDK::getCurrentLanguage() { return ZQDeviceBiz::getCurrentLanguage(); }

void ZQPublicSDK::gotoDeviceSetting() {
  const platform::Url settings{platform::kOpenSettingsURLString};
  platform::Application& application = platform::Application::shared();
  // Asking first means that a settings address the application cannot open leads to no action at
  // all; the caller gets no sign of it, since the function returns nothing. The empty arguments
  // mean no options and no completion.
  if (application.canOpenURL(settings)) application.open(settings, {}, {});
}

void ZQPublicSDK::jumpOtherAppWithUrlStr(const std::string& urlStr) {
  ZQSDK_ViewTool::jumpOtherAppWithUrlStr(urlStr, {});
}

void ZQPublicSDK::adjust_purchaseEvent(const std::string& eventKey,
                                       const platform::Dictionary& eventInfo) {
  // The success callback is left empty and the failure callback only writes to the system log, so
  // the caller never learns the outcome.
  ZQSDK_Adjust_Processor::eventReport_purchaseEvent(
      eventKey, eventInfo, {}, [](int64_t code, const std::string& message) {
        platform::systemLog(platform::format("Adjust购买事件上传失败-->error code:%d error msg :%@",
                                             code, message));
      });
}
