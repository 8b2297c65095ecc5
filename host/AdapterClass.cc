/*
 * Makes the static functions of ZQSDKAdapter callable by name through the shared
 * platform::Runtime. A constant table pairs each name with a function pointer, and
 * registerAdapterClass walks it once, adding one class operation per row. A later call by name
 * reaches the stored lambda, which passes the params on and hands back an empty Value. Calls made
 * before registerAdapterClass has run will not find these operations.
 */
#include "host/AdapterClass.h"

#include <string>
#include <string_view>

#include "host/ZQSDKAdapter.h"
#include "host/ZQSDK_Unity_IOSPlugin.h"
#include "platform/base/Runtime.h"

namespace {

struct AdapterOperation {
  std::string_view name;
  void (*run)(const platform::Value& params);
};

// A new operation needs a row here to be reachable by name. The compiler checks the function's
// signature but not that the text matches the function, so a misspelt name still builds and only
// shows when it is called.
constexpr AdapterOperation kOperations[] = {
    {"f_login", &ZQSDKAdapter::f_login},
    {"f_accountLogin", &ZQSDKAdapter::f_accountLogin},
    {"f_bind", &ZQSDKAdapter::f_bind},
    {"f_unBind", &ZQSDKAdapter::f_unBind},
    {"f_userLogout", &ZQSDKAdapter::f_userLogout},
    {"f_cancelUserLogout", &ZQSDKAdapter::f_cancelUserLogout},
    {"f_autoLogin", &ZQSDKAdapter::f_autoLogin},
    {"f_accountLogout", &ZQSDKAdapter::f_accountLogout},
    {"f_applePay", &ZQSDKAdapter::f_applePay},
    {"f_getProductList", &ZQSDKAdapter::f_getProductList},
    {"f_gameStepReport", &ZQSDKAdapter::f_gameStepReport},
    {"f_gameErrorReport", &ZQSDKAdapter::f_gameErrorReport},
    {"f_adEventReport", &ZQSDKAdapter::f_adEventReport},
    {"f_eventReport", &ZQSDKAdapter::f_eventReport},
    {"f_faceBookPurchaseReport", &ZQSDKAdapter::f_faceBookPurchaseReport},
    {"f_getAppsFlyerID", &ZQSDKAdapter::f_getAppsFlyerID},
    {"f_adjust_purchaseEvent", &ZQSDKAdapter::f_adjust_purchaseEvent},
    {"f_AIHelp_init", &ZQSDKAdapter::f_AIHelp_init},
    {"f_AIHelp_setupInfo", &ZQSDKAdapter::f_AIHelp_setupInfo},
    {"f_AIHelp_showRPA", &ZQSDKAdapter::f_AIHelp_showRPA},
    {"f_AIHelp_setLanguage", &ZQSDKAdapter::f_AIHelp_setLanguage},
    {"f_tavrinRealName", &ZQSDKAdapter::f_tavrinRealName},
    {"f_gotoDeviceSetting", &ZQSDKAdapter::f_gotoDeviceSetting},
    {"f_requestPermission", &ZQSDKAdapter::f_requestPermission},
    {"f_checkPermission", &ZQSDKAdapter::f_checkPermission},
    {"f_openURL", &ZQSDKAdapter::f_openURL},
    {"f_getDeviceInfo", &ZQSDKAdapter::f_getDeviceInfo},
    {"f_getDeviceIP", &ZQSDKAdapter::f_getDeviceIP},
    {"f_getCountry", &ZQSDKAdapter::f_getCountry},
    {"f_getCurrentLanguage", &ZQSDKAdapter::f_getCurrentLanguage},
    {"f_isTimeStampOut", &ZQSDKAdapter::f_isTimeStampOut},
    {"f_jgPush_addTags", &ZQSDKAdapter::f_jgPush_addTags},
    {"f_jgPush_deleteTags", &ZQSDKAdapter::f_jgPush_deleteTags},
    {"f_jgPush_cleanTags", &ZQSDKAdapter::f_jgPush_cleanTags},
    {"f_jgPush_getTags", &ZQSDKAdapter::f_jgPush_getTags},
    {"f_jgPush_regid", &ZQSDKAdapter::f_jgPush_regid},
    {"f_jgPush_local", &ZQSDKAdapter::f_jgPush_local},
    {"f_jgPush_removeLocal", &ZQSDKAdapter::f_jgPush_removeLocal},
    {"f_ump_show", &ZQSDKAdapter::f_ump_show},
    {"f_ump_isPrivacy", &ZQSDKAdapter::f_ump_isPrivacy},
};

}  // namespace

void registerAdapterClass() {
  platform::Runtime& runtime = platform::Runtime::shared();
  // The name comes from the plugin's constant, so registration follows along if that constant
  // changes.
  const std::string adapter(ZQSDK_Unity_IOSPlugin::kAdapterClass);
  runtime.registerClass(adapter);
  for (const AdapterOperation& operation : kOperations) {
    // The key carries a trailing colon, the selector form for one argument: the row "f_login" is
    // registered as "f_login:", and a lookup must use that form.
    runtime.addClassOperation(adapter, std::string(operation.name) + ":",
                              [run = operation.run](const platform::Value& params) {
                                // The table's functions return void, so the empty Value only fills
                                // the operation's return type and carries no result.
                                run(params);
                                return platform::Value();
                              });
  }
}
