// The customer-support and regional-partner operations of the adapter's table.

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"
#include "sdk/core/ZQSDK_Const.h"

void ZQSDKAdapter::f_AIHelp_init(const platform::Value&) { facade()->initAIHelp(); }

void ZQSDKAdapter::f_AIHelp_setupInfo(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  facade()->setAIHelpUserName(parameters.value("userName"), parameters.value("userID"),
                              parameters.value("serverID"), parameters.value("userTags"));
}

void ZQSDKAdapter::f_AIHelp_showRPA(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  facade()->showAIHelpRPAWithEntranceId(parameters.value("entranceId"),
                                        parameters.value("welcomeMessage"));
}

void ZQSDKAdapter::f_AIHelp_setLanguage(const platform::Value& params) {
  facade()->setAIHelpLanguage(ZQSDKAdapterParameters(params).value("language"));
}

// The partner result reaches the game whole as "result", with its "code" and "message" as the
// service fields (a member the result lacks is left out of the message).
void ZQSDKAdapter::f_tavrinRealName(const platform::Value& params) {
  const ZQSDKAdapterParameters check(ZQSDKAdapterParameters(params).json("json"));
  facade()->tavrinRealNameWithAccountId(
      check.value("accountId"), check.value("server_id"), check.value("server_name"),
      check.value("character_id"), check.value("character_name"),
      [](bool success, const platform::Dictionary& result) {
        platform::Dictionary payload;
        payload.set("result", result);
        payload.set("code", result.get("code"));
        payload.set("msg", result.get("message"));
        sendMsgToUnity(success, ZQSDK_Const::kPartnerRealName, 0, payload);
      });
}
