#include "sdk/channels/ZQSDK_JGPush_Processor.h"

#include <exception>
#include <utility>

#include "kits/PushService.h"
#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/device/DeviceTraits.h"
#include "platform/notifications/UserNotificationSettings.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"

namespace {

using platform::UserNotificationAuthorizationOption;

constexpr char kNoAppKey[] = "jgpush-初始化失败 -- app_key为空";

uint32_t notificationTypes() {
  uint32_t types = UserNotificationAuthorizationOption::kBadge |
                   UserNotificationAuthorizationOption::kSound |
                   UserNotificationAuthorizationOption::kAlert;
  if (platform::systemVersionAtLeast(12)) {
    types |= UserNotificationAuthorizationOption::kProvidesAppNotificationSettings;
  }
  return types;
}

}  // namespace

ZQSDK_JGPush_Processor& ZQSDK_JGPush_Processor::ShareInstance() {
  // Never destroyed: the push service may post custom messages until the process ends.
  static platform::NoDestructor<ZQSDK_JGPush_Processor> instance;
  return *instance;
}

void ZQSDK_JGPush_Processor::initJGPushSDKWithOption(const platform::Dictionary& launchOptions,
                                                     const SucBlock& /*suCallBlock*/,
                                                     const FailBlock& failBlock) {
  try {
    kits::PushService& service = kits::PushService::shared();
    const bool canlog = ZQSDKInfoModel::singleton().canlog();
    if (canlog) {
      ZQ_LOG("JGPush 当前为开发环境(development)");
      service.setDebugMode();
      ZQ_LOG(platform::format("JGPush SDKVersion-->%ld", kits::PushService::version()));
    }
    const platform::Value appKey = ZQCache::getConfigInfo()["jgpush_app_token"];
    if (ZQSDK_Tool::isEmpty(appKey)) {
      if (failBlock) failBlock(kErrorNoAppKey, kNoAppKey);
      return;
    }
    service.registerForRemoteNotifications(kits::PushRegistrationEntity{notificationTypes()});
    service.setup(launchOptions, appKey.textOr(), "App Store", !canlog, "");
    service.resetBadge();
    observeCustomMessages();
  } catch (const std::exception& exception) {
    const std::string text = platform::format("jgpush-初始化异常 reason:%@", exception.what());
    if (failBlock) failBlock(kErrorSetupException, text);
    ZQ_LOG(text);
  }
}

void ZQSDK_JGPush_Processor::observeCustomMessages() {
  platform::MutexLock lock(observerMutex_);
  if (customMessageObserver_ != 0) return;
  customMessageObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      kits::PushService::kCustomMessageNotification,
      [this](const platform::Notification& notification) { networkDidReceiveMessage(notification); });
}

void ZQSDK_JGPush_Processor::networkDidReceiveMessage(const platform::Notification& notification) {
  const platform::Dictionary& userInfo = notification.userInfo;
  jgPushNotiInfoBlock_.call(userInfo);
  ZQ_LOG(platform::format("networkDidReceiveMessage 获取自定义消息推送内容,%@",
                          ZQSDK_Tool::getJsonStrWithDic(userInfo)));
}

std::set<std::string> ZQSDK_JGPush_Processor::setTags(const platform::Array& tags) {
  std::set<std::string> texts;
  for (const platform::Value& tag : tags) {
    if (const std::string* text = tag.text()) texts.insert(*text);
  }
  return kits::PushService::filterValidTags(texts);
}

ZQSDK_ReceiverBlock::Block ZQSDK_JGPush_Processor::o_jgPushNotiInfoBlock() const {
  return jgPushNotiInfoBlock_.get();
}

void ZQSDK_JGPush_Processor::setO_jgPushNotiInfoBlock(ZQSDK_ReceiverBlock::Block block) {
  jgPushNotiInfoBlock_.set(std::move(block));
}

void ZQSDK_JGPush_Processor::resetForTesting() {
  ZQSDK_JGPush_Processor& processor = ShareInstance();
  processor.jgPushNotiInfoBlock_.set({});
  platform::MutexLock lock(processor.observerMutex_);
  if (processor.customMessageObserver_ != 0) {
    platform::NotificationCenter::defaultCenter().removeObserver(processor.customMessageObserver_);
    processor.customMessageObserver_ = 0;
  }
}
