/*
 * Runs the login as a chain of callbacks in which no call waits for an answer. loginThird() parks
 * the handler in loginBlock_ and asks the type's channel for a credential, requestAccountToken()
 * posts it to that type's path, and returnResult() reads loginBlock_ to deliver the outcome. The
 * other server operations bypass loginBlock_: their handler travels inside the HTTP completion, so
 * overlapping calls do not displace each other. User id and login token live outside this object,
 * in ZQSDKInfoModel and ZQCache.
 */
#include "sdk/account/ZQLoginBiz.h"

#include <utility>

#include "kits/AttributionTracker.h"
#include "platform/base/Format.h"
#include "platform/base/SystemLog.h"
#include "platform/task/Clock.h"
#include "sdk/account/ZQCredentialFilter.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/account/ZQSDK_AppleLogin.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Line_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQKeychain.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

constexpr int64_t kLoginFacebook = 2;
constexpr int64_t kLoginVK = 3;
constexpr int64_t kLoginApple = 7;
constexpr int64_t kLoginTwitter = 16;
constexpr int64_t kLoginLine = 17;

// Among the failures of an automatic login, the one that clears the stored login token.
constexpr int32_t kCodeTokenInvalid = 10002;

// Anything but a dictionary becomes {}, so requests and handlers get a dictionary even when an
// answer or a parsed credential is of another kind.
platform::Dictionary dictionaryOf(const platform::Value& value) {
  const platform::Dictionary* dictionary = value.dictionary();
  return dictionary ? *dictionary : platform::Dictionary{};
}

// A value as the text it stands for: texts as they are, numbers in decimal, none as "".
std::string textOf(const platform::Value& value) {
  if (value.isText()) return *value.text();
  if (value.isNone()) return "";
  return value.describe();
}

// Keeps a key present with "" when its source has no such entry.
platform::Value orEmpty(const platform::Value& value) {
  return value.isNone() ? platform::Value("") : value;
}

// The default must match the one in loginThird(): type 0 from guestLogin() lands here. A type
// given a channel there but no case here would post its credential to the guest path.
const std::string& accountTokenPath(int64_t type) {
  const ZQRequestAPI& api = ZQRequestAPI::singleton();
  switch (type) {
    case kLoginFacebook:
      return api.facebookLogin();
    case kLoginVK:
      return api.vkLogin();
    case kLoginApple:
      return api.appleLogin();
    case kLoginTwitter:
      return api.twitterLogin();
    case kLoginLine:
      return api.lineLogin();
    default:
      return api.guestLogin();
  }
}

void report(int64_t step, const platform::Value& extend) {
  ZQAnalyticsBiz::SDKAnalyticsReport(step, extend);
}

}  // namespace

// application() registers the raw `this`, so it has to be taken back before the object is gone.
// This also runs when application() was never called.
ZQLoginBiz::~ZQLoginBiz() { ZQSDKInfoModel::singleton().removeLintener(this); }

void ZQLoginBiz::loginThird(int64_t type, const ZQSDK_CompletionHandler& handler) {
  // Has to come before the channel starts, since a channel can fail inside the call itself: Apple
  // does so before iOS 13, and returnResult() then already reads loginBlock_.
  setLoginBlock(handler);
  report(10101, type);

  // Channels can hold these callbacks long after the answer, as the Apple one keeps its pending
  // blocks. A strong pointer in them would keep this object alive just as long.
  const std::weak_ptr<ZQLoginBiz> weak = weak_from_this();
  const auto onCredential = [weak, type](const platform::Value& credential) {
    if (auto self = weak.lock()) {
      // LINE delivers a dictionary, the other channels JSON text. Apple's text, for example, is
      // parsed back into the two parameters "identityToken" and "userID".
      const platform::Value param =
          credential.isText() ? ZQSDK_Tool::getJsonWithStr(credential) : credential;
      self->requestAccountToken(type, dictionaryOf(param));
    }
  };
  const auto onFailure = [weak](int64_t code, const std::string& message) {
    if (auto self = weak.lock()) self->c_getThirdSDKInfoFail(code, message);
  };
  // Captures by value because the answer may come after loginThird() has returned.
  const auto onText = [onCredential](const std::string& text) { onCredential(text); };

  switch (type) {
    case kLoginFacebook:
      ZQSDK_Facebook_Processor::getFacebookUserinfo(onText, onFailure);
      break;
    case kLoginVK:
      ZQSDK_VK_Processor::ShareInstance().getVKUserInfo(onText, onFailure);
      break;
    case kLoginApple:
      ZQSDK_AppleLogin::ShareInstance().loginWithAppleID(onText, onFailure);
      break;
    case kLoginTwitter:
      ZQSDK_Twitter_Processor::getTwitterUserInfo(onText, onFailure);
      break;
    case kLoginLine:
      ZQSDK_Line_Processor::ShareInstance().getLineUserInfo(
          [onCredential](const platform::Dictionary& credential) { onCredential(credential); },
          onFailure);
      break;
    // A type without a channel, say 5, signs in as a guest: step 10101 reports 5, but the request
    // runs as type 0.
    default:
      guestLogin();
      break;
  }
}

// The guest's credential is the keychain UUID sent as "imei", the source requestZQAccount() also
// uses for "adid". No channel is involved, so only the server's answer can end this login.
void ZQLoginBiz::guestLogin() {
  requestAccountToken(0, {{"imei", ZQKeychain::getUUID()}});
}

// Gives a channel failure the same nesting as a failed server answer, with the code as text. Apple
// before iOS 13, for example, yields {"result": {"code": "40101", "msg": ...}}; the handler runs
// first, then 10103 is reported, then 40101 as a step of its own.
void ZQLoginBiz::c_getThirdSDKInfoFail(int64_t code, const std::string& msg) {
  const platform::Dictionary dic{
      {"result", platform::Dictionary{{"code", std::to_string(code)}, {"msg", msg}}}};
  returnResult(false, dic, 1);
  report(code, dic);
}

void ZQLoginBiz::requestAccountToken(int64_t type, const platform::Dictionary& param) {
  // Only the report gets the filtered copy; the request below needs the full credential.
  report(10104, ZQCredentialFilter::withoutCredentials(param));
  // shared_from_this() throws when no shared_ptr owns the object. The HTTP code is ignored here:
  // `ok` alone decides between success and failure.
  RequestData::postURL(NSString_ZQExtension::loginURL(accountTokenPath(type)), param,
                       [self = shared_from_this()](int32_t, bool ok, const platform::Value& response) {
                         self->returnResult(ok, dictionaryOf(response), 2);
                       });
}

void ZQLoginBiz::returnResult(bool success, const platform::Dictionary& dic, int step) {
  // A copy: the handler may start the next login, which replaces loginBlock.
  const ZQSDK_CompletionHandler block = loginBlock_;
  // An empty std::function throws when called, hence the test; the step is reported either way.
  if (block) block(success, dic);
  // Success gives 10106 whatever the step; a failure gives 10107 for step 2 and 10103 otherwise.
  const int64_t reported = success ? 10106 : (step == 2 ? 10107 : 10103);
  report(reported, ZQCredentialFilter::withoutCredentials(dic));
}

// Second stage of a sign-in: exchanges the account token for the user id and login token. The
// completion captures only the handler, so it does not depend on this object still existing.
void ZQLoginBiz::requestZQAccount(const std::string& accountToken,
                                  const ZQSDK_CompletionHandler& handler) {
  report(10120, platform::Value());
  const platform::Value config = ZQCache::getConfigInfo();
  const platform::Dictionary parameters{
      {"account_token", accountToken},
      {"version", orEmpty(ZQDeviceBiz::getDeviceInfo()["appVersion"])},
      {"nation", ZQSDKInfoModel::singleton().country()},
      {"afid", kits::AttributionTracker::shared().deviceId()},
      {"adfrom", orEmpty(config["adfrom"])},
      {"adfrom2", orEmpty(config["adfrom2"])},
      {"adid", ZQKeychain::getUUID()},
  };
  RequestData::postURL(
      NSString_ZQExtension::loginURL(ZQRequestAPI::singleton().trueLogin()), parameters,
      [handler](int32_t code, bool ok, const platform::Value& response) {
        // The user id and token are read from this flattened form, while the handler gets the
        // answer in its received shape.
        const platform::Value flattened = RequestData::resultOutput(response);
        // Logs and step reports below must use the two filtered copies; `flattened` still holds
        // the token and serves only for storing.
        const platform::Value flattenedForReport = ZQCredentialFilter::withoutCredentials(flattened);
        const platform::Value answerForLog = ZQCredentialFilter::withoutCredentials(response);
        ZQ_LOG(platform::format("requestZQAccount请求回来的数据 code:%d\n %@", code, answerForLog));
        ZQ_LOG(platform::format("requestZQAccount请求回来的数据 code:%d\n %@-%@", code, answerForLog,
                                flattenedForReport));
        // Runs before the storing below, so a handler that reads the SDK's user id or token still
        // sees the previous ones.
        if (handler) handler(ok, dictionaryOf(response));
        if (ok) {
          // textOf() accepts an id sent as a number: 123 is stored as "123".
          ZQSDKInfoModel::singleton().setUserID(textOf(flattened["user_id"]));
          report(10121, flattenedForReport);
          ZQCache::saveToken(textOf(flattened["token"]));
        } else {
          report(10122, flattenedForReport);
        }
      });
}

// Adds no parameters of its own. The handler runs last, so unlike in requestZQAccount() it already
// finds the new user id and token in place.
void ZQLoginBiz::requestAutoLoginWithHandler(const ZQSDK_CompletionHandler& handler) {
  RequestData::postURL(
      NSString_ZQExtension::loginURL(ZQRequestAPI::singleton().autoLogin()), platform::Dictionary{},
      [handler](int32_t code, bool ok, const platform::Value& response) {
        if (ok) {
          const platform::Value flattened = RequestData::resultOutput(response);
          // An answer without a token leaves the stored one: there is nothing to replace it.
          if (!flattened["token"].isNone()) ZQCache::saveToken(textOf(flattened["token"]));
          ZQSDKInfoModel::singleton().setUserID(textOf(flattened["user_id"]));
        } else if (code == kCodeTokenInvalid) {
          // Only the token is cleared; the user id stays as it was.
          ZQCache::saveToken("");
        }
        if (handler) handler(ok, dictionaryOf(response));
      });
}

void ZQLoginBiz::bindAccount(const std::string& accountToken,
                             const ZQSDK_CompletionHandler& handler) {
  postAnswered(ZQRequestAPI::singleton().accountBind(), {{"account_token", accountToken}}, handler);
}

void ZQLoginBiz::unBindAccount(const std::string& accountToken,
                               const ZQSDK_CompletionHandler& handler) {
  postAnswered(ZQRequestAPI::singleton().accountUnBind(), {{"account_token", accountToken}},
               handler);
}

// Sends a request and nothing more: the stored token and user id are left alone, also on success.
void ZQLoginBiz::logOutUserInfo(const ZQSDK_CompletionHandler& handler) {
  postAnswered(ZQRequestAPI::singleton().userLogOut(), {}, handler);
}

void ZQLoginBiz::cancelLogOutUserInfo(const ZQSDK_CompletionHandler& handler) {
  postAnswered(ZQRequestAPI::singleton().cancelUserLogOut(), {}, handler);
}

// Success passes the whole answer on; a failure is cut down to two fields. An answer {"code": 500,
// "msg": "x", "data": ...} reaches the handler as {"result": {"msg": "x", "code": 500}}. The code
// keeps its own type here, whereas c_getThirdSDKInfoFail() turns it into text.
void ZQLoginBiz::postAnswered(const std::string& path, const platform::Dictionary& parameters,
                              const ZQSDK_CompletionHandler& handler) {
  RequestData::postURL(
      NSString_ZQExtension::loginURL(path), parameters,
      [handler](int32_t, bool ok, const platform::Value& response) {
        if (!handler) return;
        if (ok) {
          handler(true, dictionaryOf(response));
        } else {
          handler(false, {{"result", platform::Dictionary{{"msg", orEmpty(response["msg"])},
                                                          {"code", orEmpty(response["code"])}}}});
        }
      });
}

bool ZQLoginBiz::login_isTimeStampOut(int64_t timeStamp) {
  platform::systemLog(platform::format("login_isTimeStampOut:%lld", timeStamp));
  // The cast drops any fraction, so with timeStamp 1000 the result is false during second 1000 and
  // true from 1001 on. A value in milliseconds would lie far in the future and not count as out.
  return static_cast<int64_t>(platform::Clock::current().now()) > timeStamp;
}

// Reached through the listener that application() registers; before that call, Facebook is not
// told of changes.
void ZQLoginBiz::notifyUserIDChange(const std::string& userID) {
  ZQSDK_Facebook_Processor::setUserId(userID);
  ZQ_LOG(platform::format("收到userID变更的消息 %@", userID));
}

bool ZQLoginBiz::handleURL(const platform::Url& url, platform::Application& /*application*/,
                           const platform::Dictionary& options) {
  // The URL goes to all four channels without stopping at one that recognises it, so the returned
  // true does not tell whether anybody used it.
  ZQSDK_Facebook_Processor::processOpenURL(url, options);
  ZQSDK_VK_Processor::processOpenURL(url, options);
  ZQSDK_Twitter_Processor::processOpenURL(url, options);
  ZQSDK_Line_Processor::processOpenURL(url, options);
  return true;
}

void ZQLoginBiz::application(platform::Application& application,
                             const platform::Dictionary& options) {
  // Start errors are only logged, here and for the channels below, so one failing channel does not
  // keep the next from starting.
  ZQSDK_Facebook_Processor::initFacebookSDK(
      application, options, [](const std::string&) {},
      [](int64_t code, const std::string& error) {
        ZQ_LOG(platform::format("ZQSDK_Facebook_Processor error,code:%d,error:%@", code, error));
      });
  // Comes after the Facebook start because a notification goes straight to Facebook's setUserId().
  ZQSDKInfoModel::singleton().addListenerForUserID(this);
  ZQSDK_VK_Processor::ShareInstance().initVKSDK(
      [](const std::string&) {},
      [](int64_t code, const std::string& error) {
        ZQ_LOG(platform::format("ZQSDK_VK_Processor error,code:%d,error:%@", code, error));
      });
  ZQSDK_Twitter_Processor::initTwitterSDK(
      [](const std::string&) {},
      [](int64_t code, const std::string& error) {
        ZQ_LOG(platform::format("ZQSDK_Twitter_Processor error,code:%d,error:%@", code, error));
      });
}
