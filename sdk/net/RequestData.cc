/*
 * Sends the SDK's POST and GET requests and reduces each outcome to one completion call with a
 * code, a success flag and a dictionary or answer. Parameters are copied from the caller,
 * completed with shared fields and signed last, by getPostDic() for POST and getToolPostDic() for
 * GET; the shared client then sends them. The callback separates transport failures, empty answers
 * and real answers. A failed POST yields a fixed dictionary, a failed GET a detailed one from
 * dealErrorMessage().
 */
#include "sdk/net/RequestData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/base/Utf8.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestCredentials.h"
#include "sdk/net/RequestLogMask.h"
#include "sdk/net/RequestReachability.h"
#include "sdk/net/RequestSignature.h"
#include "sdk/net/ZQRequestAPI.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr char kResponseDataErrorNotification[] = "ZQNotification_Response_Data_Error";

platform::HttpClientConfiguration managerConfiguration() {
  platform::HttpClientConfiguration configuration;
  configuration.requestHeaders = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // The list admits text and script types beside application/json, so an answer is not held to the
  // one JSON label.
  configuration.acceptableContentTypes = {"application/json", "text/html", "text/json",
                                          "text/javascript", "application/x-javascript"};
  return configuration;
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Sets `key` to `value`, or removes it when there is none.
void setOrRemove(Dictionary& params, const std::string& key, const Value& value) {
  if (value.isNone()) {
    params.erase(key);
  } else {
    params.set(key, value);
  }
}

// Has to be the last step: the signature is computed from the copy as it stands, so a parameter
// changed afterwards would no longer match it.
Value signedCopy(const Dictionary& params, const std::string& secret) {
  Dictionary copy = params;
  copy.set("sign", RequestSignature::compute(copy, secret, RequestCredentials::signPrefix()));
  return copy;
}

// The answer's "code" from a number or a text alike; 0 when absent.
int32_t codeOf(const Value& answer) {
  const int64_t code = answer["code"].integerValue();
  // Clamped because a plain cast would wrap into an unrelated code: 3000000000 becomes 2147483647
  // here, not -1294967296.
  return static_cast<int32_t>(std::clamp<int64_t>(code, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Every caller passes a completion; one that passes none gets a request without an answer.
RequestData::Completion orNothing(RequestData::Completion completion) {
  if (completion) return completion;
  return [](int32_t, bool, const Value&) {};
}

// The code is text here, while the completion gets the number -1 beside it.
Value failureDictionary(const char* msg) { return Dictionary{{"code", "-1"}, {"msg", msg}}; }

// The failure as the platform's error description prints it, secrets masked.
std::string describeFailure(const platform::HttpFailure& failure) {
  // Works on a copy, so the underlying error and the status can be added for printing without
  // altering the failure.
  Dictionary userInfo = failure.userInfo;
  if (failure.underlying) {
    userInfo.set(
        "NSUnderlyingError",
        platform::format("Error Domain=%@ Code=%ld \"%@\"", failure.underlying->domain,
                         failure.underlying->code, failure.underlying->localizedDescription()));
  }
  if (failure.response) userInfo.set("statusCode", failure.response->statusCode);
  return platform::format("Error Domain=%@ Code=%ld \"%@\" UserInfo=%@", failure.domain,
                          failure.code, failure.localizedDescription(),
                          RequestLogMask::masked(userInfo));
}

// The body as UTF-8 text; none when it is not UTF-8.
std::optional<std::string> utf8Text(const platform::Data& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (!platform::isValidUtf8(text)) return std::nullopt;
  return text;
}

// Characters, not bytes: the platform counts the length of a text in characters.
size_t characterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts each
    // character once: "网络" has 6 bytes but gives 2.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

const platform::HttpClient& RequestData::shareManager() {
  // A function-local static is initialised once, even with concurrent first callers, so the
  // reachability setup runs once too. That setup must not call shareManager() itself: re-entering
  // the initialisation is undefined behaviour.
  static const platform::HttpClient* manager = [] {
    auto* client = new platform::HttpClient(managerConfiguration());  // lives for the process
    networkingMinor();
    return client;
  }();
  return *manager;
}

Value RequestData::getPostDic(const Value& dic) {
  const Dictionary* given = dic.dictionary();
  // Anything but a dictionary gives an empty one without shared fields or signature; postURL()
  // still sends the request with it.
  if (given == nullptr) return Dictionary{};
  Dictionary params = *given;
  const RequestCredentials::Pair app = RequestCredentials::app();
  // Shared fields replace entries of the same name from the caller. If the configuration has no
  // id, the caller's own "app_id" is removed too.
  setOrRemove(params, "app_id", app.appId);
  // An empty address is still the address the shared state holds.
  const std::string ip = ZQDeviceBiz::getDeviceIP(false);
  setOrRemove(params, "ip", ip);
  setOrRemove(params, "report_ip", ip);
  params.set("timestamp", ZQHelper::getServerTime());
  // Read for each request, so a new token takes effect with the next one; without a token the
  // entry is dropped.
  setOrRemove(params, "token", ZQCache::getToken());
  return signedCopy(params, app.secret);
}

// Follows the same order as getPostDic() with the tools' credentials, but adds no address or token
// and leaves such entries from the caller alone.
Value RequestData::getToolPostDic(const Value& dic) {
  const Dictionary* given = dic.dictionary();
  if (given == nullptr) return Dictionary{};
  Dictionary params = *given;
  const RequestCredentials::Pair tools = RequestCredentials::tools();
  setOrRemove(params, "app_id", tools.appId);
  params.set("timestamp", ZQHelper::getServerTime());
  return signedCopy(params, tools.secret);
}

void RequestData::postURL(const std::string& url, const Value& dic, Completion success) {
  // Mutes the general request and answer lines for trace addresses unless trace logging is on. A
  // failed request is still logged.
  const bool quiet = contains(url, "game_trace") && !ZQSDKInfoModel::singleton().canTrace_log();
  const Value params = getPostDic(dic);
  // These two special lines do not depend on quiet.
  if (contains(url, ZQRequestAPI::singleton().payVerify())) {
    ZQ_LOG(platform::format("pay Veritify userID:%@ order_id:%@ payment:%@", params["userID"],
                            params["order_id"], params["payment"]));
  } else if (contains(url, "step_report")) {
    ZQ_LOG(platform::format("game step report. extend:%@  stepInfo:%@", params["extend"],
                            params["step_info"]));
  }
  if (!quiet) {
    ZQ_LOG(platform::format("请求的URL= %@ \n postDic = %@", url, RequestLogMask::masked(params)));
  }
  // The dereference relies on getPostDic() returning a dictionary on both of its paths. The
  // handler owns copies of the address and the completion, since it may run after this call has
  // returned.
  shareManager().post(
      url, *params.dictionary(),
      [url, quiet, success = orNothing(std::move(success))](const platform::HttpResult& result) {
        if (!result.succeeded()) {
          ZQ_LOG(platform::format("errorDic:%@", describeFailure(*result.failure)));
          success(-1, false, failureDictionary("网络异常"));
          return;
        }
        if (result.answer.isAbsent()) {
          // The completion runs before the notification is posted, so observers hear of the empty
          // answer after the caller has handled it.
          success(-1, false, failureDictionary("服务端异常"));
          sendResponseParseDataErrorNotification(url);
          return;
        }
        if (!quiet) {
          ZQ_LOG(platform::format("请求的URL= %@ \n  successresponseObject:%@", url,
                                  RequestLogMask::masked(result.answer)));
        }
        const int32_t code = codeOf(result.answer);
        // An answer with another code, say 401, arrives as (401, false, answer), so the caller can
        // read the server's own message from it.
        success(code, code == 200, result.answer);
      });
}

void RequestData::tool_getURL(const std::string& url, const Value& dic, Completion success) {
  const Value params = getToolPostDic(dic);
  platform::systemLog(platform::format("getToolPostDic = %@", RequestLogMask::masked(params)));
  shareManager().get(url, *params.dictionary(),
                     [success = orNothing(std::move(success))](const platform::HttpResult& result) {
                       // Both conditions are needed: a request can succeed and still bring no
                       // answer, which is handled as a failure below.
                       if (result.succeeded() && !result.answer.isAbsent()) {
                         const int32_t code = codeOf(result.answer);
                         success(code, code == 200, result.answer);
                         return;
                       }
                       platform::HttpFailure failure;
                       if (result.failure) {
                         failure = *result.failure;
                       } else {
                         // An answer without a body still completes, as a failure, so that the
                         // caller's request can end.
                         failure.domain = platform::kUrlErrorDomain;
                         failure.code = platform::kUrlErrorZeroByteResource;
                         failure.userInfo.set(platform::kHttpFailureDescriptionKey,
                                              "zero byte resource");
                         // Relies on a result without a failure carrying its response, since it is
                         // dereferenced here.
                         failure.userInfo.set(platform::kHttpFailureUrlKey, result.response->url);
                         failure.response = result.response;
                       }
                       const Value dictionary = dealErrorMessage(failure);
                       // The code comes from the HTTP status, so an empty answer with status 200
                       // arrives as code 200 with the flag false. Callers must judge by the flag.
                       success(codeOf(dictionary), false, dictionary);
                     });
}

// Lifts the entries of "result" to the top level: {"code":200,"result":{"id":7}} becomes
// {"code":200,"id":7}. An answer whose "result" is missing or no dictionary comes back unchanged.
Value RequestData::resultOutput(const Value& answer) {
  const Dictionary* given = answer.dictionary();
  if (given == nullptr) return answer;
  const Dictionary* result = (*given)["result"].dictionary();
  if (result == nullptr) return answer;
  Dictionary flat = *given;
  // An entry of "result" wins over a top-level one of the same name. The loop reads the original
  // while writing to the copy, so the iteration is not disturbed.
  for (const auto& [key, value] : *result) flat.set(key, value);
  // Erased after the merge, so an entry named "result" inside the inner dictionary disappears as
  // well.
  flat.erase("result");
  return flat;
}

Value RequestData::dealErrorMessage(const platform::HttpFailure& error) {
  Dictionary dictionary = error.userInfo;
  // Points into the error passed in, or below into its underlying error, so it is valid as long as
  // that error lives. The underlying response is a fallback for an error that has none.
  const platform::HttpResponse* response = error.response ? &*error.response : nullptr;
  if (response == nullptr && error.underlying) {
    dictionary.set("msg", error.underlying->localizedDescription());
    if (error.underlying->responseData) {
      if (auto text = utf8Text(*error.underlying->responseData)) dictionary.set("descript", *text);
    }
    if (error.underlying->response) response = &*error.underlying->response;
  }
  setOrRemove(dictionary, "msg", error.userInfo[platform::kHttpFailureDescriptionKey]);
  dictionary.erase(platform::kHttpFailureDescriptionKey);
  if (error.responseData) {
    const std::optional<std::string> body = utf8Text(*error.responseData);
    // A body of 10 characters or fewer is not parsed; {"msg":""} is exactly 10. In a longer JSON
    // dictionary its own "msg" replaces the one set before, and if it has none the entry is
    // removed.
    if (body && characterCount(*body) > 10) {
      setOrRemove(dictionary, "msg", NSString_ZQExtension::jsonToDic(*body)["msg"]);
    }
  }
  // The HTTP status replaces a "code" from the error's details: 503 when the server answered so, 0
  // when there is no response at all.
  dictionary.set("code", response != nullptr ? response->statusCode : 0L);
  return dictionary;
}

void RequestData::sendResponseParseDataErrorNotification(const std::string& url) {
  // Posted without a sender; observers find the address under "reqUrl".
  platform::NotificationCenter::defaultCenter().post(kResponseDataErrorNotification, {},
                                                     Dictionary{{"reqUrl", url}});
}

void RequestData::networkingMinor() { RequestReachability::install(); }

// The argument is not used, because getPostDic() takes the token from ZQCache for each request.
// The call just makes sure that the shared client exists.
void RequestData::changeToken(const std::string&) { shareManager(); }
