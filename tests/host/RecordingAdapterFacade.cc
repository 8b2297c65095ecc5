/*
 * Stands in for the adapter by noting each call with its operation name, arguments and completion
 * handler, and does no work of its own. Every method goes through record(), so the list shows the
 * calls in the order they were made. No handler is invoked here: a test takes it from the recorded
 * entry and calls it to deliver a result at the moment it chooses. Methods that return something
 * give back a member the test can set, or a fixed true.
 */
#include "tests/host/RecordingAdapterFacade.h"

#include <utility>

using platform::Array;
using platform::Value;

// Takes its parameters by value and moves them into the entry, which then owns them, so the
// handler can still be called after the recorded method has returned. Takes no lock, so calls must
// not come from two threads at once.
void RecordingAdapterFacade::record(std::string operation, Array arguments,
                                    ZQSDK_CompletionHandler handler) {
  calls.push_back({std::move(operation), std::move(arguments), std::move(handler)});
}

void RecordingAdapterFacade::setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& d) {
  // Kept in a member of its own; the recorded entry has no arguments, so a test gets the delegate
  // from there. A later call replaces it.
  delegate = d;
  record("setDelegate", {});
}
// The name is a plain literal: if the method is renamed, the recorded text stays as it was until
// the literal is changed too.
void RecordingAdapterFacade::logFileSetup() { record("logFileSetup", {}); }
void RecordingAdapterFacade::addSDKToUnityCallBackWithResultHandler(ZQSDK_ResultHandler handler) {
  // Stored apart from the completion handlers, because it is not part of a recorded entry. The
  // entry shows only that a handler was set, and when.
  resultHandler = std::move(handler);
  record("addSDKToUnityCallBackWithResultHandler", {});
}
void RecordingAdapterFacade::dealUnFinishOrders(const std::string& object, const std::string& action) {
  // Arguments are recorded by position in the order of the signature: the object is at 0 and the
  // action at 1.
  record("dealUnFinishOrders", {object, action});
}

void RecordingAdapterFacade::loginThird(int64_t type, ZQSDK_CompletionHandler handler) {
  // The handler is moved into the entry and is not listed among the arguments, so the type is the
  // only argument here.
  record("loginThird", {type}, std::move(handler));
}
void RecordingAdapterFacade::requestZQAccount(const Value& accountToken, ZQSDK_CompletionHandler handler) {
  // The token is recorded as it was passed, whatever kind of value it holds; nothing is checked or
  // converted.
  record("requestZQAccount", {accountToken}, std::move(handler));
}
void RecordingAdapterFacade::bindAccount(const Value& accountToken, ZQSDK_CompletionHandler handler) {
  record("bindAccount", {accountToken}, std::move(handler));
}
void RecordingAdapterFacade::unBindAccount(const Value& accountToken, ZQSDK_CompletionHandler handler) {
  record("unBindAccount", {accountToken}, std::move(handler));
}
void RecordingAdapterFacade::logOutUserInfo(ZQSDK_CompletionHandler handler) {
  // Without arguments, the name alone tells this entry from those of the other account operations.
  record("logOutUserInfo", {}, std::move(handler));
}
void RecordingAdapterFacade::cancelLogOutUserInfo(ZQSDK_CompletionHandler handler) {
  record("cancelLogOutUserInfo", {}, std::move(handler));
}
void RecordingAdapterFacade::requestAutoLoginWithHandler(ZQSDK_CompletionHandler handler) {
  record("requestAutoLoginWithHandler", {}, std::move(handler));
}
void RecordingAdapterFacade::logoutThird(int64_t type, ZQSDK_CompletionHandler handler) {
  record("logoutThird", {type}, std::move(handler));
}
bool RecordingAdapterFacade::IsTimeStampOut(int64_t timeStamp) {
  record("IsTimeStampOut", {timeStamp});
  // The answer does not depend on the time stamp: the test sets it beforehand, and it holds for
  // every call until it is changed.
  return timeStampOutAnswer;
}

void RecordingAdapterFacade::createOrderWithDic(const platform::Dictionary& order, bool subscribe,
                                                ZQSDK_CompletionHandler handle) {
  // The whole order is one argument at position 0, and the subscribe flag follows at 1.
  record("createOrderWithDic", {order, subscribe}, std::move(handle));
}
void RecordingAdapterFacade::getProductList(const Value& object, ZQSDK_CompletionHandler handle) {
  record("getProductList", {object}, std::move(handle));
}

bool RecordingAdapterFacade::gameStepReport(const platform::Dictionary& report) {
  record("gameStepReport", {report});
  // The three report methods accept whatever they get, so a caller's handling of a refused report
  // cannot be reached through this fake.
  return true;
}
bool RecordingAdapterFacade::gameErrReport(const platform::Dictionary& report) {
  record("gameErrReport", {report});
  return true;
}
bool RecordingAdapterFacade::gameAdCashReport(const platform::Dictionary& report) {
  record("gameAdCashReport", {report});
  return true;
}
void RecordingAdapterFacade::eventReportWithChannel(int64_t channel, const Value& eventKey,
                                                    const Value& info) {
  // The channel comes first as a number, then the event key and the info as they were passed.
  record("eventReportWithChannel", {channel, eventKey, info});
}
void RecordingAdapterFacade::FaceBookPurchaseReport(double price, const Value& currency) {
  record("FaceBookPurchaseReport", {price, currency});
}
Value RecordingAdapterFacade::getAppsFlyerID() {
  record("getAppsFlyerID", {});
  // The call is recorded first, then the member is returned as the test left it.
  return appsFlyerID;
}
void RecordingAdapterFacade::adjust_purchaseEvent(const Value& eventKey, const Value& eventInfo) {
  record("adjust_purchaseEvent", {eventKey, eventInfo});
}

void RecordingAdapterFacade::gotoDeviceSetting() { record("gotoDeviceSetting", {}); }
// Only records the request. It does not touch permissionAnswer, so checkPermission() gives the
// same answer before and after it.
void RecordingAdapterFacade::requestPermission(int64_t type) { record("requestPermission", {type}); }
bool RecordingAdapterFacade::checkPermission(int64_t type) {
  record("checkPermission", {type});
  return permissionAnswer;
}
void RecordingAdapterFacade::jumpOtherAppWithUrlStr(const Value& urlStr) {
  record("jumpOtherAppWithUrlStr", {urlStr});
}
Value RecordingAdapterFacade::getDeviceInfo() {
  // Reading a value leaves an entry too, so a test that compares the whole list must expect one
  // for each of these getters.
  record("getDeviceInfo", {});
  return deviceInfo;
}
Value RecordingAdapterFacade::getDeviceIP() {
  record("getDeviceIP", {});
  return deviceIP;
}
Value RecordingAdapterFacade::getCountry() {
  record("getCountry", {});
  return country;
}
Value RecordingAdapterFacade::getCurrentLanguage() {
  record("getCurrentLanguage", {});
  return language;
}

void RecordingAdapterFacade::initAIHelp() { record("initAIHelp", {}); }
void RecordingAdapterFacade::setAIHelpUserName(const Value& userName, const Value& userID,
                                               const Value& serverID, const Value& userTags) {
  // Four arguments in the order of the signature, from the user name at 0 to the tags at 3.
  record("setAIHelpUserName", {userName, userID, serverID, userTags});
}
void RecordingAdapterFacade::showAIHelpRPAWithEntranceId(const Value& entranceId, const Value& msg) {
  record("showAIHelpRPAWithEntranceId", {entranceId, msg});
}
void RecordingAdapterFacade::setAIHelpLanguage(const Value& language) {
  record("setAIHelpLanguage", {language});
}
void RecordingAdapterFacade::tavrinRealNameWithAccountId(const Value& accountId, const Value& serverId,
                                                         const Value& serverName,
                                                         const Value& characterId,
                                                         const Value& characterName,
                                                         ZQSDK_CompletionHandler handler) {
  // The five account, server and character values keep the order of the signature, so the account
  // id is at 0 and the character name at 4.
  record("tavrinRealNameWithAccountId", {accountId, serverId, serverName, characterId, characterName},
         std::move(handler));
}

void RecordingAdapterFacade::jgPush_addTags(const Array& tags, ZQSDK_CompletionHandler handler) {
  record("jgPush_addTags", {tags}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_deleteTags(const Array& tags, ZQSDK_CompletionHandler handler) {
  record("jgPush_deleteTags", {tags}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_cleanTagsWithHandler(ZQSDK_CompletionHandler handler) {
  // This clears nothing: the fake keeps no tag list, so earlier add and delete calls have no
  // effect on what follows.
  record("jgPush_cleanTagsWithHandler", {}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_getTagsWithHandler(ZQSDK_CompletionHandler handler) {
  // Returns nothing itself; the tags reach the caller only when the test invokes the recorded
  // handler with them.
  record("jgPush_getTagsWithHandler", {}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_regidWithHandler(ZQSDK_CompletionHandler handler) {
  record("jgPush_regidWithHandler", {}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_local(const Value& params, ZQSDK_CompletionHandler handler) {
  // Schedules no notification; the parameters are only kept for the test to look at.
  record("jgPush_local", {params}, std::move(handler));
}
void RecordingAdapterFacade::jgPush_removeLocal(const Value& pushId, ZQSDK_CompletionHandler handler) {
  record("jgPush_removeLocal", {pushId}, std::move(handler));
}
void RecordingAdapterFacade::ump_showWithHandler(ZQSDK_CompletionHandler handler) {
  record("ump_showWithHandler", {}, std::move(handler));
}
void RecordingAdapterFacade::ump_isPrivacyHandler(ZQSDK_CompletionHandler handler) {
  // The privacy answer, too, comes through the handler and not as a return value, so the caller
  // stays without one until the test calls it.
  record("ump_isPrivacyHandler", {}, std::move(handler));
}
