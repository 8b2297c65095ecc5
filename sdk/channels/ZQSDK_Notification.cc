#include "sdk/channels/ZQSDK_Notification.h"

#include <atomic>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "platform/notifications/RemoteNotificationLaunch.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_Tool_Date.h"
#include "sdk/core/ZQSDK_Tool_GCD.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

using platform::UserNotificationAuthorizationOption;
using platform::UserNotificationPresentationOption;

std::atomic<bool> g_localPushInitStatus{false};

constexpr int64_t kStepRemoteNotificationLaunch = 21001;
constexpr float kTapForwardingDelay = 3.0f;

constexpr char kNotStarted[] = "本地推送未初始化，请检查";
constexpr char kNotAuthorized[] = "应用未开启通知权限，请进设置--对应应用--打开通知权限";
constexpr char kEmptyParameter[] = "推送参数不能为空-->title/boby为空请检查";
constexpr char kNotAdded[] = "添加本地推送失败";

void succeed(const ZQSDK_Notification::SucBlock& block, const std::string& message) {
  if (block) block(message);
}

void fail(const ZQSDK_Notification::FailBlock& block, int64_t code, const std::string& message) {
  if (block) block(code, message);
}

}  // namespace

const std::shared_ptr<ZQSDK_Notification>& ZQSDK_Notification::instance() {
  // Never destroyed: the centre holds the delegate weakly and may call it until the process ends.
  static platform::NoDestructor<std::shared_ptr<ZQSDK_Notification>> shared(new ZQSDK_Notification);
  return *shared;
}

ZQSDK_Notification& ZQSDK_Notification::shareInstance() { return *instance(); }

void ZQSDK_Notification::initLocalNotificationWithOption(const platform::Dictionary& launchOptions) {
  if (g_localPushInitStatus.load()) {
    ZQ_LOG("本地推送已初始化过");
    return;
  }
  try {
    platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
    center.setDelegate(instance());
    center.requestAuthorization(
        UserNotificationAuthorizationOption::kBadge | UserNotificationAuthorizationOption::kSound |
            UserNotificationAuthorizationOption::kAlert |
            UserNotificationAuthorizationOption::kCarPlay,
        [](bool /*granted*/, const std::optional<platform::UserNotificationError>& error) {
          if (!error) platform::systemLog("request authorization succeeded!");
        });
    platform::Application::shared().registerForRemoteNotifications();
    g_localPushInitStatus.store(true);
    const platform::Value options(launchOptions);
    const platform::Value& payload = options[platform::kLaunchOptionsRemoteNotificationKey];
    if (!payload.isNone()) {
      ZQ_LOG(platform::format("点击apn通知进行启动-->%@", payload));
      ZQAnalyticsBiz::SDKAnalyticsReport(
          kStepRemoteNotificationLaunch,
          platform::format("应用启动方式为--点击apn通知进行启动。内容：%@", payload));
    }
  } catch (const std::exception&) {
    ZQ_LOG("注册本地推送失败");
  }
}

bool ZQSDK_Notification::isNotiPermissions() {
  platform::Semaphore arrived(0);
  auto status = platform::UserNotificationAuthorizationStatus::kNotDetermined;
  platform::UserNotificationCenter::current().getNotificationSettings(
      [&](const platform::UserNotificationSettings& settings) {
        status = settings.authorizationStatus;
        arrived.signal();
      });
  arrived.wait();
  const bool authorized = status == platform::UserNotificationAuthorizationStatus::kAuthorized;
  ZQ_LOG(authorized ? "用户已同意打开推送权限" : "用户未同意推送权限");
  return authorized;
}

std::string ZQSDK_Notification::nextIdentifier() {
  const std::string second = ZQSDK_Tool_Date::qp_getCurrentTimeBySecond();
  platform::MutexLock lock(identifierMutex_);
  if (second == lastSecond_) {
    ++addsInLastSecond_;
  } else {
    lastSecond_ = second;
    addsInLastSecond_ = 1;
  }
  std::string identifier = platform::format("local_push_%@", second);
  if (addsInLastSecond_ > 1) identifier += platform::format("_%lld", addsInLastSecond_);
  return identifier;
}

void ZQSDK_Notification::addLocalNotificationWithTitle(
    const std::string& title, const std::string& subTitle, const std::string& body,
    int64_t timeInterval, const platform::Value& userInfo, const SucBlock& sucBlock,
    const FailBlock& failBlock) {
  if (!g_localPushInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  if (!isNotiPermissions()) {
    fail(failBlock, kErrorNotAuthorizedOrNotAdded, kNotAuthorized);
    return;
  }
  if (title.empty() || body.empty()) {
    fail(failBlock, kErrorEmptyParameter, kEmptyParameter);
    return;
  }
  try {
    platform::UserNotificationRequest request;
    request.identifier = shareInstance().nextIdentifier();
    request.content.title = title;
    request.content.subtitle = subTitle;
    request.content.body = body;
    if (const platform::Dictionary* info = userInfo.dictionary()) request.content.userInfo = *info;
    request.content.sound = true;
    // Read here rather than on the main queue: the request is handed over by value at once,
    // and the badge is readable from any thread.
    request.content.badge = platform::Application::shared().applicationIconBadgeNumber() + 1;
    if (timeInterval >= 1) {
      request.trigger =
          platform::UserNotificationTrigger::timeInterval(static_cast<double>(timeInterval));
    }
    std::string identifier = request.identifier;
    platform::UserNotificationCenter::current().add(
        std::move(request),
        [identifier, sucBlock, failBlock](
            const std::optional<platform::UserNotificationError>& error) {
          if (error) {
            ZQ_LOG(platform::format("发送本地推送失败,error-->%@", error->description()));
            fail(failBlock, kErrorNotAuthorizedOrNotAdded, kNotAdded);
            return;
          }
          ZQ_LOG("ZQSDK PushSDK log:添加本地推送成功");
          succeed(sucBlock, identifier);
        });
  } catch (const std::exception&) {
    ZQ_LOG("发送本地推送失败");
    fail(failBlock, kErrorNotAuthorizedOrNotAdded, kNotAdded);
  }
}

void ZQSDK_Notification::removeNotificationWithIdentifierID(const std::string& identifier,
                                                            const SucBlock& sucBlock,
                                                            const FailBlock& failBlock) {
  if (!g_localPushInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  try {
    platform::UserNotificationCenter& center = platform::UserNotificationCenter::current();
    center.getPendingNotificationRequests(
        [](const std::vector<platform::UserNotificationRequest>& requests) {
          for (const platform::UserNotificationRequest& pending : requests) {
            platform::systemLog(platform::format("UXBPushSDK log: 当前存在的本地通知identifier: %@\n",
                                                 pending.identifier));
          }
        });
    center.removePendingNotificationRequests({identifier});
  } catch (const std::exception& exception) {
    fail(failBlock, kErrorRemoval,
         platform::format("删除PushID(%@)本地推送失败,error-->%@", identifier, exception.what()));
    ZQ_LOG("移除本地推送失败");
    return;
  }
  succeed(sucBlock, platform::format("删除PushID(%@)本地推送成功", identifier));
}

void ZQSDK_Notification::removeAllNotification(const SucBlock& sucBlock,
                                               const FailBlock& failBlock) {
  if (!g_localPushInitStatus.load()) {
    fail(failBlock, kErrorNotStarted, kNotStarted);
    return;
  }
  try {
    platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  } catch (const std::exception& exception) {
    fail(failBlock, kErrorRemoval,
         platform::format("删除所有本地推送失败,error-->%@", exception.what()));
    ZQ_LOG("移除本地所有推送失败");
    return;
  }
  succeed(sucBlock, "删除所有本地推送成功");
}

void ZQSDK_Notification::userNotificationCenter_willPresentNotification_withCompletionHandler(
    platform::UserNotificationCenter& /*center*/,
    const platform::UserNotification& /*notification*/,
    std::function<void(uint32_t options)> completionHandler) {
  ZQ_LOG("应用处于前台状态，接收到回调数据");
  completionHandler(UserNotificationPresentationOption::kBadge |
                    UserNotificationPresentationOption::kSound |
                    UserNotificationPresentationOption::kAlert);
}

void ZQSDK_Notification::userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
    platform::UserNotificationCenter& /*center*/,
    const platform::UserNotificationResponse& response, std::function<void()> completionHandler) {
  ZQ_LOG("应用处于后台状态，接收到回调数据");
  dealNotificationRequest(response.notification.request);
  completionHandler();
}

void ZQSDK_Notification::dealNotificationRequest(const platform::UserNotificationRequest& request) {
  try {
    const bool remote = request.trigger && request.trigger->isPush();
    const platform::UserNotificationContent& content = request.content;
    platform::Dictionary info{
        {"content", ZQSDK_Tool::isEntiyWithKey(content.body)},
        {"subtitle", ZQSDK_Tool::isEntiyWithKey(content.subtitle)},
        {"title", ZQSDK_Tool::isEntiyWithKey(content.title)},
        {"type", platform::format("%d", remote ? 2 : 1)},
    };
    ZQSDK_Tool_GCD::addDelayTask(kTapForwardingDelay,
                                 [this, info] { notiInfoBlock_.call(info); });
    ZQ_LOG(platform::format("接收通知数据:\n%@", info));
  } catch (const std::exception& exception) {
    ZQ_LOG(platform::format("dealNotificationRequest reason:%@", exception.what()));
  }
}

ZQSDK_ReceiverBlock::Block ZQSDK_Notification::o_notiInfoBlock() const {
  return notiInfoBlock_.get();
}

void ZQSDK_Notification::setO_notiInfoBlock(ZQSDK_ReceiverBlock::Block block) {
  notiInfoBlock_.set(std::move(block));
}

void ZQSDK_Notification::resetForTesting() {
  g_localPushInitStatus.store(false);
  ZQSDK_Notification& notification = shareInstance();
  notification.notiInfoBlock_.set({});
  platform::MutexLock lock(notification.identifierMutex_);
  notification.lastSecond_.clear();
  notification.addsInLastSecond_ = 0;
}
