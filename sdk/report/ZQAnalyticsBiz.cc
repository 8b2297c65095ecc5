#include "sdk/report/ZQAnalyticsBiz.h"

ZQAnalyticsBiz::ZQAnalyticsBiz() = default;
ZQAnalyticsBiz::~ZQAnalyticsBiz() = default;

void ZQAnalyticsBiz::activeReport() {}
bool ZQAnalyticsBiz::gameStepReport(const platform::Value&) { return false; }
bool ZQAnalyticsBiz::gameErrReport(const platform::Value&) { return false; }
bool ZQAnalyticsBiz::gameAdCashReport(const platform::Value&) { return false; }
platform::Dictionary ZQAnalyticsBiz::getDeviceInfo() { return {}; }
void ZQAnalyticsBiz::SDKAnalyticsReport(int64_t, const platform::Value&) {}
void ZQAnalyticsBiz::didFinishLaunching(const platform::Notification&) {}
void ZQAnalyticsBiz::application(platform::Application&, const platform::Dictionary&) {}
void ZQAnalyticsBiz::eventReportWithChannel(int64_t, const std::string&, const platform::Value&) {}
void ZQAnalyticsBiz::FaceBookPurchaseReport(double, const std::string&) {}
std::string ZQAnalyticsBiz::getAppsFlyerID() { return ""; }
bool ZQAnalyticsBiz::handleURL(const platform::Url&, platform::Application&,
                               const platform::Dictionary&) {
  return true;
}
