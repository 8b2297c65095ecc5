// The account operations of the adapter's table.

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDKAdapterParameters.h"
#include "sdk/core/ZQSDK_Const.h"

// The one "type" does two jobs: it tells loginThird() which login to run and returns as the
// message's sub type, so a call with type 3 is answered as kLogin with subType 3.
void ZQSDKAdapter::f_login(const platform::Value& params) {
  const int64_t type = ZQSDKAdapterParameters(params).intValue("type");
  facade()->loginThird(type, answerAs(ZQSDK_Const::kLogin, type));
}

// The account operations pass only the token on; their "type" names the message's sub type.
void ZQSDKAdapter::f_accountLogin(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  const int64_t type = parameters.intValue("type");
  facade()->requestZQAccount(parameters.value("accountToken"),
                             answerAs(ZQSDK_Const::kAccountLogin, type));
}

void ZQSDKAdapter::f_bind(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  const int64_t type = parameters.intValue("type");
  // The token goes on as a Value and only the facade makes it a text: a number 123 becomes "123",
  // a missing key "".
  facade()->bindAccount(parameters.value("accountToken"), answerAs(ZQSDK_Const::kBind, type));
}

void ZQSDKAdapter::f_unBind(const platform::Value& params) {
  const ZQSDKAdapterParameters parameters(params);
  const int64_t type = parameters.intValue("type");
  facade()->unBindAccount(parameters.value("accountToken"), answerAs(ZQSDK_Const::kUnBind, type));
}

// No parameter is read here, so there is no "type" to echo and the sub type is a fixed 0.
void ZQSDKAdapter::f_userLogout(const platform::Value&) {
  facade()->logOutUserInfo(answerAs(ZQSDK_Const::kUserLogout, 0));
}

void ZQSDKAdapter::f_cancelUserLogout(const platform::Value&) {
  facade()->cancelLogOutUserInfo(answerAs(ZQSDK_Const::kCancelUserLogout, 0));
}

void ZQSDKAdapter::f_autoLogin(const platform::Value&) {
  // The sub type is a fixed 1 here, unlike the 0 of the logout operations that read no parameters.
  facade()->requestAutoLoginWithHandler(answerAs(ZQSDK_Const::kAutoLogin, 1));
}

void ZQSDKAdapter::f_accountLogout(const platform::Value& params) {
  const int64_t type = ZQSDKAdapterParameters(params).intValue("type");
  facade()->logoutThird(type, answerAs(ZQSDK_Const::kAccountLogout, type));
}
