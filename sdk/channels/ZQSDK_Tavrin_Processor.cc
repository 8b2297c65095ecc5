#include "sdk/channels/ZQSDK_Tavrin_Processor.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/codec/Json.h"
#include "platform/net/UrlString.h"
#include "platform/task/Queues.h"
#include "platform/ui/ViewController.h"
#include "sdk/channels/ZQSDK_Tavrin_WebViewController.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_ViewTool.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr int64_t kStepAnswer = 10402;
constexpr int64_t kStepPage = 10403;

constexpr char kOriginKey[] = "tavrin_web_origin";
constexpr char kTokenKey[] = "tavrin_access_token";

constexpr char kParamsMessage[] = "Tavrin 实名参数不完整";
constexpr char kBusyMessage[] = "Tavrin 实名流程处理中";
constexpr char kNoControllerMessage[] = "未找到可展示的页面";
constexpr char kPageAddressMessage[] = "Tavrin update 地址生成失败";
constexpr char kCheckAddressMessage[] = "Tavrin check 地址生成失败";
constexpr char kCheckUrlMessage[] = "Tavrin check 地址非法";
constexpr char kEmptyMessage[] = "Tavrin check 返回为空";
constexpr char kParseMessage[] = "Tavrin check 解析失败";
constexpr char kMissingMessage[] = "Tavrin check 缺少 is_complete";

std::string partnerSetting(const char* key) { return ZQCache::getConfigInfo()[key].textOr(); }

std::string flowText(const Value& value) {
  if (value.isText()) return *value.text();
  if (value.isNumber()) return value.describe();
  return "";
}

std::string encoded(const std::string& text) { return ZQSDK_Tool::urlEncodedString(text); }

platform::UrlSessionConfiguration sessionConfiguration() {
  platform::UrlSessionConfiguration configuration =
      platform::UrlSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = ZQSDK_Tavrin_Processor::kTimeoutSeconds;
  configuration.timeoutIntervalForResource = ZQSDK_Tavrin_Processor::kTimeoutSeconds;
  return configuration;
}

}  // namespace

ZQSDK_Tavrin_Processor& ZQSDK_Tavrin_Processor::ShareInstance() {
  static platform::NoDestructor<ZQSDK_Tavrin_Processor> instance(
      [] { return ZQSDK_Tavrin_Processor(); });
  return *instance;
}

ZQSDK_Tavrin_Processor::ZQSDK_Tavrin_Processor() : session_(sessionConfiguration()) {}

ZQSDK_Tavrin_Processor::FlowParams ZQSDK_Tavrin_Processor::paramsOf(const Value& accountId,
                                                                    const Value& serverId,
                                                                    const Value& serverName,
                                                                    const Value& characterId,
                                                                    const Value& characterName) {
  return {flowText(accountId), flowText(serverId), flowText(serverName), flowText(characterId),
          flowText(characterName)};
}

bool ZQSDK_Tavrin_Processor::allNonBlank(const FlowParams& p) {
  for (const std::string* text :
       {&p.accountId, &p.serverId, &p.serverName, &p.characterId, &p.characterName}) {
    if (ZQSDK_Tool::isEmpty(*text)) return false;
  }
  return true;
}

void ZQSDK_Tavrin_Processor::startRealNameFlowWithAccountId(
    const Value& accountId, const Value& serverId, const Value& serverName,
    const Value& characterId, const Value& characterName, ZQSDK_CompletionHandler handler) {
  const FlowParams call = paramsOf(accountId, serverId, serverName, characterId, characterName);
  std::optional<int64_t> refusal;
  uint64_t flow = 0;
  if (!allNonBlank(call)) {
    refusal = kErrorParams;
  } else {
    platform::MutexLock lock(mutex_);
    if (handling_) {
      refusal = kErrorBusy;
    } else {
      handleBlock_ = std::move(handler);
      handling_ = true;
      flow = ++flowId_;
    }
  }
  if (refusal) {
    answer(
        handler, false,
        withFlowInfo(errorResult(*refusal, *refusal == kErrorBusy ? kBusyMessage : kParamsMessage),
                     call));
    return;
  }
  // The flow is claimed: a concurrent start is refused, so nothing reads the parameters
  // before they are stored.
  cacheFlowParamsWithAccountId(accountId, serverId, serverName, characterId, characterName);
  requestCheckWithCompletion(
      [this, flow](bool ok, const Dictionary& result) { handleInitialCheck(flow, ok, result); });
}

bool ZQSDK_Tavrin_Processor::isCurrentFlow(uint64_t flow) const {
  platform::MutexLock lock(mutex_);
  return handling_ && flowId_ == flow;
}

void ZQSDK_Tavrin_Processor::handleInitialCheck(uint64_t flow, bool ok, const Dictionary& result) {
  // Only a flow ended from outside (clearFlowContext, finishWithSuccess) leaves its check behind.
  if (!isCurrentFlow(flow)) return;
  if (!ok || result["is_complete"].textOr() == "1") {
    finishWithSuccess(ok, result);
    return;
  }
  presentWebView();
}

void ZQSDK_Tavrin_Processor::requestCheckWithCompletion(ZQSDK_CompletionHandler completion) {
  const std::string address = buildCheckUrl();
  if (address.empty()) {
    if (completion)
      completion(false, buildErrorResultWithCode(kErrorCheckAddress, kCheckAddressMessage));
    return;
  }
  std::optional<platform::Url> url = platform::urlWithString(address);
  if (!url) {
    if (completion) completion(false, buildErrorResultWithCode(kErrorCheckUrl, kCheckUrlMessage));
    return;
  }
  platform::UrlRequest request(std::move(*url));
  request.setValue("application/json", "Accept");
  request.setValue(platform::format("Bearer %@", partnerSetting(kTokenKey)), "Authorization");
  session_
      .dataTask(std::move(request),
                [this, completion = std::move(completion)](
                    const std::optional<platform::Data>& data,
                    const std::optional<platform::HttpResponse>& response,
                    const std::optional<platform::HttpFailure>& error) {
                  if (!completion) return;
                  if (error) {
                    completion(false, buildErrorResultWithCode(kErrorTransport,
                                                               error->localizedDescription()));
                    return;
                  }
                  // The status only names a failure: the body alone says whether the profile
                  // is complete.
                  const int64_t status = response ? response->statusCode : 0;
                  if (!data || data->empty()) {
                    completion(false, buildErrorResultWithCode(status, kEmptyMessage));
                    return;
                  }
                  const Value body = platform::json::parse(
                      std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
                  if (!body.isDictionary()) {
                    completion(false, buildErrorResultWithCode(status, kParseMessage));
                    return;
                  }
                  const std::string isComplete = platform::format(
                      "%@", ZQSDK_Tool::getValueFromDicWithDic(body["data"], "is_complete"));
                  if (ZQSDK_Tool::isEmpty(isComplete) || isComplete == "(null)") {
                    completion(false, buildErrorResultWithCode(status, kMissingMessage));
                    return;
                  }
                  completion(true, buildSuccessResultWithIsComplete(isComplete));
                })
      ->resume();
}

void ZQSDK_Tavrin_Processor::presentWebView() {
  platform::mainQueue().async([this] {
    const std::shared_ptr<platform::ViewController> top =
        ZQSDK_ViewTool::getPresentedViewController();
    if (!top) {
      finishWithSuccess(false, buildErrorResultWithCode(kErrorNoController, kNoControllerMessage));
      return;
    }
    auto page = std::make_shared<ZQSDK_Tavrin_WebViewController>();
    page->setO_loadUrl(buildUpdateUrl());
    if (ZQSDK_Tool::isEmpty(page->o_loadUrl())) {
      finishWithSuccess(false, buildErrorResultWithCode(kErrorPageAddress, kPageAddressMessage));
      return;
    }
    ZQAnalyticsBiz::SDKAnalyticsReport(kStepPage, updateUrl(/*withToken=*/false));
    // The processor lives for the process, so the page cannot outlive it.
    page->setO_closeBlock([this] { handleWebViewClose(); });
    auto navigation = std::make_shared<platform::NavigationController>(page);
    navigation->setNavigationBarHidden(true, /*animated=*/false);
    navigation->setModalPresentationStyle(platform::ModalPresentationStyle::kFullScreen);
    {
      platform::MutexLock lock(mutex_);
      navVC_ = navigation;
    }
    page->loadViewIfNeeded();
    top->present(navigation, /*animated=*/true);
  });
}

void ZQSDK_Tavrin_Processor::handleWebViewClose() {
  uint64_t flow;
  {
    platform::MutexLock lock(mutex_);
    flow = flowId_;
  }
  requestCheckWithCompletion([this, flow](bool ok, const Dictionary& result) {
    platform::mainQueue().async([this, flow, ok, result] {
      std::shared_ptr<platform::NavigationController> navigation;
      {
        platform::MutexLock lock(mutex_);
        if (!handling_ || flowId_ != flow) return;  // an earlier flow's re-check
        navigation = std::move(navVC_);
        navVC_.reset();
      }
      // No page: another re-check of this flow is dismissing it and will answer.
      if (!navigation) return;
      navigation->dismiss(/*animated=*/true, [this, ok, result] { finishWithSuccess(ok, result); });
    });
  });
}

std::string ZQSDK_Tavrin_Processor::buildCheckUrl() const {
  const std::string account = encoded(params().accountId);
  if (ZQSDK_Tool::isEmpty(account)) return "";
  return platform::format("%@/api/v1/user/profile/%@/check?userId=%@", partnerSetting(kOriginKey),
                          account, account);
}

std::string ZQSDK_Tavrin_Processor::buildUpdateUrl() const { return updateUrl(/*withToken=*/true); }

std::string ZQSDK_Tavrin_Processor::updateUrl(bool withToken) const {
  const FlowParams p = params();
  const std::string account = encoded(p.accountId);
  if (ZQSDK_Tool::isEmpty(account)) return "";
  std::vector<std::string> items{platform::format("accountId=%@", account)};
  if (withToken) items.push_back(platform::format("token=%@", encoded(partnerSetting(kTokenKey))));
  items.push_back(platform::format("os=%@", "ios"));
  items.push_back(platform::format("server_id=%@", encoded(p.serverId)));
  items.push_back(platform::format("server_name=%@", encoded(p.serverName)));
  items.push_back(platform::format("character_id=%@", encoded(p.characterId)));
  items.push_back(platform::format("character_name=%@", encoded(p.characterName)));
  std::string query;
  for (const std::string& item : items) query += (query.empty() ? "" : "&") + item;
  return platform::format("%@/v2/user/profile/%@/update?%@", partnerSetting(kOriginKey), account,
                          query);
}

void ZQSDK_Tavrin_Processor::cacheFlowParamsWithAccountId(const Value& accountId,
                                                          const Value& serverId,
                                                          const Value& serverName,
                                                          const Value& characterId,
                                                          const Value& characterName) {
  FlowParams p = paramsOf(accountId, serverId, serverName, characterId, characterName);
  platform::MutexLock lock(mutex_);
  params_ = std::move(p);
}

Dictionary ZQSDK_Tavrin_Processor::buildSuccessResultWithIsComplete(
    const std::string& isComplete) const {
  return appendCommonFlowInfoToResult(
      Dictionary{{"code", 0}, {"message", "ok"}, {"is_complete", isComplete}});
}

Dictionary ZQSDK_Tavrin_Processor::buildErrorResultWithCode(int64_t code,
                                                            const std::string& message) const {
  return appendCommonFlowInfoToResult(errorResult(code, message));
}

Dictionary ZQSDK_Tavrin_Processor::errorResult(int64_t code, const std::string& message) {
  return {{"code", static_cast<long long>(code)}, {"message", message}, {"is_complete", "0"}};
}

Dictionary ZQSDK_Tavrin_Processor::appendCommonFlowInfoToResult(const Value& result) const {
  return withFlowInfo(ZQSDK_Tool::getMutDicWithDic(result), params());
}

Dictionary ZQSDK_Tavrin_Processor::withFlowInfo(const Dictionary& result, const FlowParams& p) {
  Dictionary withInfo = result;
  withInfo.set("accountId", p.accountId);
  withInfo.set("serverId", p.serverId);
  withInfo.set("serverName", p.serverName);
  withInfo.set("characterId", p.characterId);
  withInfo.set("characterName", p.characterName);
  return withInfo;
}

void ZQSDK_Tavrin_Processor::clearFlowContext() {
  platform::MutexLock lock(mutex_);
  clearFlowContextLocked();
}

void ZQSDK_Tavrin_Processor::clearFlowContextLocked() {
  handling_ = false;
  navVC_.reset();
  params_ = FlowParams{};
}

void ZQSDK_Tavrin_Processor::finishWithSuccess(bool success, const Dictionary& result) {
  ZQSDK_CompletionHandler handler;
  {
    // One step: a start that slips in between clearing and taking the block would be answered
    // with this flow's result.
    platform::MutexLock lock(mutex_);
    clearFlowContextLocked();
    handler = std::move(handleBlock_);
    handleBlock_ = nullptr;
  }
  answer(handler, success, result);
}

void ZQSDK_Tavrin_Processor::answer(const ZQSDK_CompletionHandler& handler, bool success,
                                    const Dictionary& result) {
  if (handler) {
    platform::mainQueue().async([handler, success, result] { handler(success, result); });
  }
  ZQAnalyticsBiz::SDKAnalyticsReport(kStepAnswer, ZQSDK_Tool::getJsonStrWithDic(result));
}

ZQSDK_Tavrin_Processor::FlowParams ZQSDK_Tavrin_Processor::params() const {
  platform::MutexLock lock(mutex_);
  return params_;
}

bool ZQSDK_Tavrin_Processor::o_isHandling() const {
  platform::MutexLock lock(mutex_);
  return handling_;
}

std::string ZQSDK_Tavrin_Processor::o_accountId() const { return params().accountId; }
std::string ZQSDK_Tavrin_Processor::o_serverId() const { return params().serverId; }
std::string ZQSDK_Tavrin_Processor::o_serverName() const { return params().serverName; }
std::string ZQSDK_Tavrin_Processor::o_characterId() const { return params().characterId; }
std::string ZQSDK_Tavrin_Processor::o_characterName() const { return params().characterName; }

std::shared_ptr<platform::NavigationController> ZQSDK_Tavrin_Processor::o_navVC() const {
  platform::MutexLock lock(mutex_);
  return navVC_;
}
