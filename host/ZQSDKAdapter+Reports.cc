// The report operations of the adapter's table. None answers by message: the facade's report
// results are the SDK's own business.

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"

// The facade's yes/no result is dropped, here and in the next two operations, so the game is not
// told of a refused report.
void ZQSDKAdapter::f_gameStepReport(const platform::Value& params) {
  facade()->gameStepReport(ZQSDKAdapterParameters(params).jsonDictionary("json"));
}

void ZQSDKAdapter::f_gameErrorReport(const platform::Value& params) {
  facade()->gameErrReport(ZQSDKAdapterParameters(params).jsonDictionary("json"));
}

void ZQSDKAdapter::f_adEventReport(const platform::Value& params) {
  facade()->gameAdCashReport(ZQSDKAdapterParameters(params).jsonDictionary("json"));
}

// Here json() is used, not jsonDictionary() as above, and the parsed value goes on as it is. A
// missing "eventKey" reaches the SDK as absent, not as "".
void ZQSDKAdapter::f_eventReport(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  facade()->eventReportWithChannel(parameters.intValue("channel"), parameters.value("eventKey"),
                                   parameters.json("json"));
}

void ZQSDKAdapter::f_faceBookPurchaseReport(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  facade()->FaceBookPurchaseReport(parameters.doubleValue("price"), parameters.value("currency"));
}

void ZQSDKAdapter::f_getAppsFlyerID(const platform::Value& params) {
  ZQSDKAdapterParameters(params).answerAtOnce(facade()->getAppsFlyerID());
}

// The facade narrows both arguments: a missing "eventKey" becomes "", and a "json" that is no
// dictionary becomes {}.
void ZQSDKAdapter::f_adjust_purchaseEvent(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  facade()->adjust_purchaseEvent(parameters.value("eventKey"), parameters.json("json"));
}
