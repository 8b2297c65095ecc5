#include "sdk/net/ZQPhpHeartbeat.h"

#include <exception>
#include <string_view>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/task/Queues.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

constexpr double kRunWindowSeconds = 15;
constexpr int64_t kStepNoWinner = 10301;
constexpr int64_t kStepWinner = 10302;
constexpr char kResponseDataError[] = "ZQNotification_Response_Data_Error";

std::atomic<int64_t> environmentType{0};

// A base as request addresses use it: "" for none, a text as it is, anything else its "%@" text.
std::string baseText(const platform::Value& base) { return base.isNone() ? "" : base.describe(); }

platform::Value setValue(const platform::Value& set, std::string_view key) {
  return ZQSDK_Tool::getValueFromDicWithDic(set, key);
}

void reportToTraceServer(int64_t step, const std::string& extend) {
  ZQAnalyticsBiz::SDKAnalyticsReport(step, extend);
}

}  // namespace

// One selection run. Heartbeat answers and the 15 s timer signal the semaphore until the
// chooser drops it.
struct ZQPhpHeartbeat::Run {
  explicit Run(size_t sets) : setCount(sets) {}

  const size_t setCount;
  platform::DispatchGroup group;
  platform::Mutex mutex;
  platform::Array winners GUARDED_BY(mutex);  // in order of arrival
  std::shared_ptr<platform::Semaphore> semaphore GUARDED_BY(mutex) =
      std::make_shared<platform::Semaphore>(0);  // null once dropped
};

ZQPhpHeartbeat& ZQPhpHeartbeat::shareInstance() {
  // Never destroyed: requests read its bases until the process ends.
  static platform::NoDestructor<std::shared_ptr<ZQPhpHeartbeat>> instance(create());
  return **instance;
}

ZQPhpHeartbeat::ZQPhpHeartbeat() : stepReporter_(reportToTraceServer) {}

std::shared_ptr<ZQPhpHeartbeat> ZQPhpHeartbeat::create() {
  return std::shared_ptr<ZQPhpHeartbeat>(new ZQPhpHeartbeat);
}

ZQPhpHeartbeat::~ZQPhpHeartbeat() {
  if (const uint64_t token = observerToken_.load()) {
    platform::NotificationCenter::defaultCenter().removeObserver(token);
  }
}

void ZQPhpHeartbeat::setNet_EnvirementType(int64_t type) { environmentType.store(type); }

void ZQPhpHeartbeat::initData() {
  if (isInit_.exchange(true)) return;
  platform::Value table = getHttpUrlDicFromSDKPlist();
  {
    platform::MutexLock lock(mutex_);
    httpUrlDic_ = std::move(table);
  }
  setDefaultSDKUrl();
  // Weak, so that the centre does not keep the selection alive.
  std::weak_ptr<ZQPhpHeartbeat> weak = weak_from_this();
  observerToken_.store(platform::NotificationCenter::defaultCenter().addObserver(
      kResponseDataError, [weak](const platform::Notification& notification) {
        if (std::shared_ptr<ZQPhpHeartbeat> self = weak.lock()) {
          self->serviceResponseDataError(notification);
        }
      }));
  startHeartBeatBySeviceApi();
}

platform::Value ZQPhpHeartbeat::getHttpUrlDicFromSDKPlist() {
  std::string key = "HttpUrl";
  switch (environmentType.load()) {
    case 1:
      key = "HttpUrl_OutsideTest";
      ZQ_LOG("【ZQPhpHeartbeat - ZQError】当前SDK链接服务端环境为外网测试服。请注意 请注意");
      break;
    case 2:
      key = "HttpUrl_CompanyTest";
      ZQ_LOG("【ZQPhpHeartbeat - ZQError】当前SDK链接服务端环境为公司内网测试服。请注意 请注意");
      break;
    default:
      break;
  }
  platform::Value table = ZQSDK_Tool::getValueFromDicWithDic(ZQCache::getConfigInfo(), key);
  return table.isDictionary() ? table : platform::Value();
}

void ZQPhpHeartbeat::setDefaultSDKUrl() {
  const platform::Value table = o_httpUrlDic();
  platform::Value first;
  if (table.isDictionary() && !table.dictionary()->empty()) {
    first = table.dictionary()->begin()->second;
  }
  const platform::Value pay = setValue(first, "payUrl");
  const platform::Value login = setValue(first, "loginUrl");
  const platform::Value tool = setValue(first, "toolUrl");
  setBases(baseText(login), baseText(pay), baseText(tool), baseText(setValue(first, "traceUrl")));
  // The trace base is not required of a default set.
  if (ZQSDK_Tool::isEmpty(pay) || ZQSDK_Tool::isEmpty(login) || ZQSDK_Tool::isEmpty(tool)) {
    setFixedDefaultSDKUrl();
  }
}

void ZQPhpHeartbeat::setFixedDefaultSDKUrl() {
  // Build settings (cmake/ServerBases.cmake).
  setBases(SARVENDEL_LOGIN_BASE, SARVENDEL_PAY_BASE, SARVENDEL_TOOL_BASE, SARVENDEL_TRACE_BASE);
}

void ZQPhpHeartbeat::startHeartBeatBySeviceApi() {
  if (isHeartbeat_.exchange(true)) return;
  const platform::Value table = o_httpUrlDic();
  // Without a table the flag stays set: there is nothing to select from, ever.
  if (!table.isDictionary()) return;
  try {
    const platform::Dictionary& sets = *table.dictionary();
    auto run = std::make_shared<Run>(sets.size());
    std::shared_ptr<ZQPhpHeartbeat> self = shared_from_this();
    runCount_.fetch_add(1);
    for (const auto& entry : sets) {
      run->group.enter();
      platform::globalQueue().async([self, run, set = entry.second] {
        self->sendHeartbeat(run, set);
        run->group.leave();
      });
    }
    platform::mainQueue().asyncAfter(kRunWindowSeconds, [self, run] { self->endRunWindow(*run); });
    run->group.notify(platform::globalQueue(), [self, run] { self->chooseWinner(*run); });
  } catch (const std::exception& error) {
    ZQ_LOG(platform::format("【ZQPhpHeartbeat - ZQError】接口心跳出错 请检查-->%@", error.what()));
  }
}

void ZQPhpHeartbeat::sendHeartbeat(const std::shared_ptr<Run>& run, const platform::Value& set) {
  const std::string address =
      baseText(setValue(set, "loginUrl")) + ZQRequestAPI::singleton().getHeartbeat();
  std::shared_ptr<ZQPhpHeartbeat> self = shared_from_this();
  RequestData::postURL(
      address, platform::Dictionary{},
      [self, run, set, address](int32_t, bool ok, const platform::Value&) {
        if (!ok) ZQ_LOG(platform::format("【ZQPhpHeartbeat - ZQError】HeartBeat -->%@", address));
        {
          platform::MutexLock lock(run->mutex);
          if (ok) run->winners.push_back(set);
          if (run->semaphore) run->semaphore->signal();
        }
        self->answerCount_.fetch_add(1);
      });
}

void ZQPhpHeartbeat::endRunWindow(Run& run) {
  {
    platform::MutexLock lock(run.mutex);
    if (run.semaphore && isHeartbeat_.load()) {
      for (size_t i = 0; i < run.setCount; ++i) run.semaphore->signal();
    }
  }
  isHeartbeat_.store(false);
}

void ZQPhpHeartbeat::chooseWinner(Run& run) {
  std::shared_ptr<platform::Semaphore> semaphore;
  {
    platform::MutexLock lock(run.mutex);
    semaphore = run.semaphore;
  }
  // No time limit of its own: the run's timer releases the wait at 15 s at the latest.
  for (size_t i = 0; i < run.setCount; ++i) semaphore->wait();
  platform::Array winners;
  {
    platform::MutexLock lock(run.mutex);
    if (!run.winners.empty()) {
      run.semaphore.reset();
      winners = run.winners;
    }
  }
  if (winners.empty()) {
    report(kStepNoWinner, "【心跳监测失败】");
    return;
  }
  receiveHeartBeatResponse(winners);
}

void ZQPhpHeartbeat::receiveHeartBeatResponse(const platform::Array& winners) {
  if (winners.empty()) return;
  try {
    const platform::Value& winner = winners.front();
    const platform::Value pay = setValue(winner, "payUrl");
    setBases(baseText(setValue(winner, "loginUrl")), baseText(pay),
             baseText(setValue(winner, "toolUrl")), baseText(setValue(winner, "traceUrl")));
    report(kStepWinner, platform::format("【心跳监测成功】链接：%@", pay));
  } catch (const std::exception& error) {
    ZQ_LOG(platform::format("【ZQPhpHeartbeat - ZQError】HeartBeatResponse HandleError-->%@",
                            error.what()));
  }
}

void ZQPhpHeartbeat::serviceResponseDataError(const platform::Notification& notification) {
  if (notification.userInfo.empty()) {
    ZQ_LOG("未获取参数，特殊情况");
    startHeartBeatBySeviceApi();
    return;
  }
  const std::string address = notification.userInfo["reqUrl"].textOr("");
  if (address.find("heartbeat") != std::string::npos ||
      address.find("game_trace") != std::string::npos) {
    return;
  }
  startHeartBeatBySeviceApi();
}

platform::Value ZQPhpHeartbeat::o_httpUrlDic() const {
  platform::MutexLock lock(mutex_);
  return httpUrlDic_;
}

std::string ZQPhpHeartbeat::o_loginUrl() const {
  platform::MutexLock lock(mutex_);
  return loginUrl_;
}

std::string ZQPhpHeartbeat::o_payUrl() const {
  platform::MutexLock lock(mutex_);
  return payUrl_;
}

std::string ZQPhpHeartbeat::o_toolUrl() const {
  platform::MutexLock lock(mutex_);
  return toolUrl_;
}

std::string ZQPhpHeartbeat::o_traceUrl() const {
  platform::MutexLock lock(mutex_);
  return traceUrl_;
}

void ZQPhpHeartbeat::setO_loginUrl(std::string base) {
  platform::MutexLock lock(mutex_);
  loginUrl_ = std::move(base);
}

void ZQPhpHeartbeat::setO_payUrl(std::string base) {
  platform::MutexLock lock(mutex_);
  payUrl_ = std::move(base);
}

void ZQPhpHeartbeat::setO_toolUrl(std::string base) {
  platform::MutexLock lock(mutex_);
  toolUrl_ = std::move(base);
}

void ZQPhpHeartbeat::setO_traceUrl(std::string base) {
  platform::MutexLock lock(mutex_);
  traceUrl_ = std::move(base);
}

void ZQPhpHeartbeat::setBases(std::string login, std::string pay, std::string tool,
                              std::string trace) {
  platform::MutexLock lock(mutex_);
  loginUrl_ = std::move(login);
  payUrl_ = std::move(pay);
  toolUrl_ = std::move(tool);
  traceUrl_ = std::move(trace);
}

void ZQPhpHeartbeat::setStepReporter(StepReporter reporter) {
  platform::MutexLock lock(mutex_);
  stepReporter_ = std::move(reporter);
}

void ZQPhpHeartbeat::report(int64_t step, const std::string& extend) const {
  StepReporter reporter;
  {
    platform::MutexLock lock(mutex_);
    reporter = stepReporter_;
  }
  if (reporter) reporter(step, extend);
}
