// The facade's report operations and the device component's single local notice.

#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/report/ZQAnalyticsBiz.h"

void ZQPublicSDK::eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                                         const platform::Value& info) {
  analyticBiz()->eventReportWithChannel(channel, eventKey, info);
}

void ZQPublicSDK::FaceBookPurchaseReport(double price, const platform::Value& currency) {
  analyticBiz()->FaceBookPurchaseReport(price, currency);
}

// The game reports are class operations of the analytics component, not of the facade's instance.
bool ZQPublicSDK::gameStepReport(const platform::Value& report) {
  return ZQAnalyticsBiz::gameStepReport(report);
}

bool ZQPublicSDK::gameErrReport(const platform::Value& report) {
  return ZQAnalyticsBiz::gameErrReport(report);
}

bool ZQPublicSDK::gameAdCashReport(const platform::Value& report) {
  return ZQAnalyticsBiz::gameAdCashReport(report);
}

std::string ZQPublicSDK::getAppsFlyerID() { return analyticBiz()->getAppsFlyerID(); }

void ZQPublicSDK::addLocalPushWithTitle(const std::string& title, const std::string& subTitle,
                                        const std::string& content, int64_t timeStamp) {
  ZQDeviceBiz::addLocalNoticeWithTitle(title, subTitle, content, timeStamp);
}

void ZQPublicSDK::cleanAllLocalPush() { ZQDeviceBiz::removeAllNotification(); }
