/*
 * Passes the adapter's calls on to ZQPublicSDK and, where the SDK wants a plain text or
 * dictionary, converts the loosely typed arguments first. Which helper a member uses decides what
 * the SDK sees for a missing argument: "" from text(), absence from textOrAbsent(), {} from
 * dictionary(). Handlers are passed along unwrapped, so an answer goes straight to the closure the
 * adapter made. Nothing is stored between calls.
 */
#include "host/ZQSDKAdapterFacade.h"

#include <string>

namespace {

// A number 42 gives "42", while a list, a dictionary or a missing value gives "". The SDK
// therefore cannot tell a missing argument from an empty one wherever this helper is used.
std::string text(const platform::Value& value) {
  if (const std::string* text = value.text()) return *text;
  return value.isNumber() ? value.describe() : std::string();
}

// As text(), but none and other kinds stay absent, for facade operations that carry absence on.
platform::Value textOrAbsent(const platform::Value& value) {
  if (value.isText()) return value;
  return value.isNumber() ? platform::Value(value.describe()) : platform::Value();
}

// Returns a copy, so the result does not depend on how long the value lives.
platform::Dictionary dictionary(const platform::Value& value) {
  const platform::Dictionary* dictionary = value.dictionary();
  return dictionary != nullptr ? *dictionary : platform::Dictionary();
}

ZQPublicSDK& sdk() { return ZQPublicSDK::singleton(); }

}  // namespace

// The SDK holds the delegate weakly, so the caller has to keep an owner of its own; the adapter
// does so with sharedOwner().
void ZQSDKAdapterFacade::setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate) {
  sdk().setDelegate(delegate);
}

void ZQSDKAdapterFacade::logFileSetup() { ZQPublicSDK::logFileSetup(); }

// The handler is installed on the class, whereas the delegate above is set on the singleton.
void ZQSDKAdapterFacade::addSDKToUnityCallBackWithResultHandler(ZQSDK_ResultHandler handler) {
  ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(handler);
}

void ZQSDKAdapterFacade::dealUnFinishOrders(const std::string& object, const std::string& action) {
  sdk().dealUnFinishOrders(object, action);
}

void ZQSDKAdapterFacade::loginThird(int64_t type, ZQSDK_CompletionHandler handler) {
  sdk().loginThird(type, handler);
}

void ZQSDKAdapterFacade::requestZQAccount(const platform::Value& accountToken,
                                          ZQSDK_CompletionHandler handler) {
  // Nothing is refused here: a call without a token still reaches the SDK, with "".
  sdk().requestZQAccount(text(accountToken), handler);
}

void ZQSDKAdapterFacade::bindAccount(const platform::Value& accountToken,
                                     ZQSDK_CompletionHandler handler) {
  sdk().bindAccount(text(accountToken), handler);
}

void ZQSDKAdapterFacade::unBindAccount(const platform::Value& accountToken,
                                       ZQSDK_CompletionHandler handler) {
  // Uses the same conversion as bindAccount(), so a token sent as a number gives the same text
  // when binding and unbinding.
  sdk().unBindAccount(text(accountToken), handler);
}

void ZQSDKAdapterFacade::logOutUserInfo(ZQSDK_CompletionHandler handler) {
  sdk().logOutUserInfo(handler);
}

void ZQSDKAdapterFacade::cancelLogOutUserInfo(ZQSDK_CompletionHandler handler) {
  sdk().cancelLogOutUserInfo(handler);
}

void ZQSDKAdapterFacade::requestAutoLoginWithHandler(ZQSDK_CompletionHandler handler) {
  sdk().requestAutoLoginWithHandler(handler);
}

void ZQSDKAdapterFacade::logoutThird(int64_t type, ZQSDK_CompletionHandler handler) {
  sdk().logoutThird(type, handler);
}

// Exceptions pass through; f_isTimeStampOut() catches those derived from std::exception and then
// answers "1".
bool ZQSDKAdapterFacade::IsTimeStampOut(int64_t timeStamp) { return sdk().IsTimeStampOut(timeStamp); }

// The subscribe flag has to agree with the message type inside the handler. f_applePay() derives
// both from one flag, so neither should be changed alone.
void ZQSDKAdapterFacade::createOrderWithDic(const platform::Dictionary& order, bool subscribe,
                                            ZQSDK_CompletionHandler handle) {
  sdk().createOrderWithDic(order, subscribe, handle);
}

// The object stays a Value and is not converted; the adapter passes the text "apple".
void ZQSDKAdapterFacade::getProductList(const platform::Value& object,
                                        ZQSDK_CompletionHandler handle) {
  sdk().getProductList(object, handle);
}

// The SDK's yes/no is returned for callers that want it; the adapter ignores it for all three
// reports.
bool ZQSDKAdapterFacade::gameStepReport(const platform::Dictionary& report) {
  return sdk().gameStepReport(report);
}

bool ZQSDKAdapterFacade::gameErrReport(const platform::Dictionary& report) {
  return sdk().gameErrReport(report);
}

bool ZQSDKAdapterFacade::gameAdCashReport(const platform::Dictionary& report) {
  return sdk().gameAdCashReport(report);
}

void ZQSDKAdapterFacade::eventReportWithChannel(int64_t channel, const platform::Value& eventKey,
                                                const platform::Value& info) {
  // A missing key stays absent and a key 7 becomes "7". The info is not converted, so a list
  // arrives as a list.
  sdk().eventReportWithChannel(channel, textOrAbsent(eventKey), info);
}

void ZQSDKAdapterFacade::FaceBookPurchaseReport(double price, const platform::Value& currency) {
  sdk().FaceBookPurchaseReport(price, textOrAbsent(currency));
}

platform::Value ZQSDKAdapterFacade::getAppsFlyerID() { return sdk().getAppsFlyerID(); }

void ZQSDKAdapterFacade::adjust_purchaseEvent(const platform::Value& eventKey,
                                              const platform::Value& eventInfo) {
  // Stricter than eventReportWithChannel(): a missing key becomes "", and info that is a list or
  // absent becomes {}.
  ZQPublicSDK::adjust_purchaseEvent(text(eventKey), dictionary(eventInfo));
}

void ZQSDKAdapterFacade::gotoDeviceSetting() { ZQPublicSDK::gotoDeviceSetting(); }

void ZQSDKAdapterFacade::requestPermission(int64_t type) { ZQPublicSDK::requestPermission(type); }

// The adapter turns this answer into the text "1" or "0" for the game.
bool ZQSDKAdapterFacade::checkPermission(int64_t type) { return ZQPublicSDK::checkPermission(type); }

void ZQSDKAdapterFacade::jumpOtherAppWithUrlStr(const platform::Value& urlStr) {
  // A missing address still makes the call, with "".
  ZQPublicSDK::jumpOtherAppWithUrlStr(text(urlStr));
}

// The adapter writes this value out as JSON text before storing it; the three getters below are
// stored without that step.
platform::Value ZQSDKAdapterFacade::getDeviceInfo() { return ZQPublicSDK::getDeviceInfo(); }

platform::Value ZQSDKAdapterFacade::getDeviceIP() { return ZQPublicSDK::getDeviceIP(); }

platform::Value ZQSDKAdapterFacade::getCountry() { return ZQPublicSDK::getCountry(); }

platform::Value ZQSDKAdapterFacade::getCurrentLanguage() { return ZQPublicSDK::getCurrentLanguage(); }

void ZQSDKAdapterFacade::initAIHelp() { sdk().initAIHelp(); }

void ZQSDKAdapterFacade::setAIHelpUserName(const platform::Value& userName,
                                           const platform::Value& userID,
                                           const platform::Value& serverID,
                                           const platform::Value& userTags) {
  // All four values go on unconverted, so a numeric user ID stays a number and a missing one stays
  // absent.
  sdk().setAIHelpUserName(userName, userID, serverID, userTags);
}

void ZQSDKAdapterFacade::showAIHelpRPAWithEntranceId(const platform::Value& entranceId,
                                                     const platform::Value& msg) {
  // A class operation, while initAIHelp() and setAIHelpLanguage() go to the singleton.
  ZQPublicSDK::showAIHelpRPAWithEntranceId(entranceId, msg);
}

void ZQSDKAdapterFacade::setAIHelpLanguage(const platform::Value& language) {
  sdk().setAIHelpLanguage(language);
}

void ZQSDKAdapterFacade::tavrinRealNameWithAccountId(
    const platform::Value& accountId, const platform::Value& serverId,
    const platform::Value& serverName, const platform::Value& characterId,
    const platform::Value& characterName, ZQSDK_CompletionHandler handler) {
  // The five values share one type, so swapping two of them would still compile. Keep the order
  // account, server id, server name, character id, character name, which f_tavrinRealName()
  // follows too.
  sdk().tavrinRealNameWithAccountId(accountId, serverId, serverName, characterId, characterName,
                                    handler);
}

void ZQSDKAdapterFacade::jgPush_addTags(const platform::Array& tags,
                                        ZQSDK_CompletionHandler handler) {
  // The tags arrive already split by the adapter, and may include empty or untrimmed ones; they
  // are not filtered here.
  ZQPublicSDK::jgPush_addTags(tags, handler);
}

void ZQSDKAdapterFacade::jgPush_deleteTags(const platform::Array& tags,
                                           ZQSDK_CompletionHandler handler) {
  ZQPublicSDK::jgPush_deleteTags(tags, handler);
}

void ZQSDKAdapterFacade::jgPush_cleanTagsWithHandler(ZQSDK_CompletionHandler handler) {
  ZQPublicSDK::jgPush_cleanTagsWithHandler(handler);
}

void ZQSDKAdapterFacade::jgPush_getTagsWithHandler(ZQSDK_CompletionHandler handler) {
  ZQPublicSDK::jgPush_getTagsWithHandler(handler);
}

void ZQSDKAdapterFacade::jgPush_regidWithHandler(ZQSDK_CompletionHandler handler) {
  ZQPublicSDK::jgPush_regidWithHandler(handler);
}

void ZQSDKAdapterFacade::jgPush_local(const platform::Value& params,
                                      ZQSDK_CompletionHandler handler) {
  // Takes the game's whole parameter value, not a single key, and does not check that it is a
  // dictionary.
  ZQPublicSDK::jgPush_local(params, handler);
}

void ZQSDKAdapterFacade::jgPush_removeLocal(const platform::Value& pushId,
                                            ZQSDK_CompletionHandler handler) {
  // The id is not made a text, unlike an account token, so a number reaches the SDK as a number.
  ZQPublicSDK::jgPush_removeLocal(pushId, handler);
}

void ZQSDKAdapterFacade::ump_showWithHandler(ZQSDK_CompletionHandler handler) {
  // Both consent calls go to the class and need no argument beyond the handler.
  ZQPublicSDK::ump_showWithHandler(handler);
}

void ZQSDKAdapterFacade::ump_isPrivacyHandler(ZQSDK_CompletionHandler handler) {
  ZQPublicSDK::ump_isPrivacyHandler(handler);
}
