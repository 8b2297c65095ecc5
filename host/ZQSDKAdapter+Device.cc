// The device and permission operations of the adapter's table; most answer at once.

#include <exception>

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"
#include "host/ZQSDK_Template_Tool.h"

namespace {

// The at-once answer of a yes/no question.
const char* flagText(bool yes) { return yes ? "1" : "0"; }

}  // namespace

void ZQSDKAdapter::f_gotoDeviceSetting(const platform::Value&) { facade()->gotoDeviceSetting(); }

void ZQSDKAdapter::f_requestPermission(const platform::Value& params) {
  facade()->requestPermission(ZQSDKAdapterParameters(params).intValue("type"));
}

void ZQSDKAdapter::f_checkPermission(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  parameters.answerAtOnce(flagText(facade()->checkPermission(parameters.intValue("type"))));
}

void ZQSDKAdapter::f_openURL(const platform::Value& params) {
  facade()->jumpOtherAppWithUrlStr(ZQSDKAdapterParameters(params).value("urlStr"));
}

void ZQSDKAdapter::f_getDeviceInfo(const platform::Value& params) {
  ZQSDKAdapterParameters(params).answerAtOnce(
      ZQSDK_Template_Tool::getJsonStrWithDic(facade()->getDeviceInfo()));
}

void ZQSDKAdapter::f_getDeviceIP(const platform::Value& params) {
  ZQSDKAdapterParameters(params).answerAtOnce(facade()->getDeviceIP());
}

void ZQSDKAdapter::f_getCountry(const platform::Value& params) {
  ZQSDKAdapterParameters(params).answerAtOnce(facade()->getCountry());
}

void ZQSDKAdapter::f_getCurrentLanguage(const platform::Value& params) {
  ZQSDKAdapterParameters(params).answerAtOnce(facade()->getCurrentLanguage());
}

// Any failure counts as out of date, so the game asks for a fresh stamp.
void ZQSDKAdapter::f_isTimeStampOut(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  bool out = true;
  try {
    out = facade()->IsTimeStampOut(parameters.int64Value("time"));
  } catch (const std::exception&) {
    out = true;
  }
  parameters.answerAtOnce(flagText(out));
}
