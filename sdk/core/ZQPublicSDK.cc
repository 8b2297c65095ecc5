// The facade's start-up, its switches, the tracking request, the result handler's receivers and
// the component properties.

#include "sdk/core/ZQPublicSDK.h"

#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/device/Authorization.h"
#include "platform/device/DeviceTraits.h"
#include "platform/task/Queues.h"
#include "sdk/account/ZQAppleBiz.h"
#include "sdk/account/ZQLoginBiz.h"
#include "sdk/account/ZQLogoutBiz.h"
#include "sdk/channels/ZQAIHelpBiz.h"
#include "sdk/channels/ZQSDK_JGPush_Cp.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/channels/ZQSDK_UMP_Processor.h"
#include "sdk/channels/ZQShareBiz.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool_POI.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

using platform::Dictionary;

// Builds the one facade, wires its observers and hands out its components. The constructor sets up
// the push and server pieces, makes the analytics and purchase components, and then reports the
// configuration. Five component slots share one mutex, and each getter fills its slot when it
// finds it empty. Unsolicited component messages take a separate path from sendMsg(): they go
// through receivers that each hold a copy of the host's handler.
constexpr int64_t kStepConfiguration = 10002;
constexpr int64_t kPermissionNetwork = 1;
constexpr int64_t kPermissionNotifications = 6;
constexpr double kTrackingRequestDelaySeconds = 1;

// The component in `slot`, made with its plain constructor when there is none yet; the caller
// holds the slot's mutex.
template <typename Component>
std::shared_ptr<Component> made(std::shared_ptr<Component>& slot) {
  // The constructor runs while the caller's lock is held, so two threads asking for the same
  // component for the first time get the same object. A slot set to null counts as empty, and the
  // next getter call fills it again.
  if (!slot) slot = std::make_shared<Component>();
  return slot;
}

// A receiver that hands each message to `handler` as `type`, shaped by `shape`.
template <typename Shape>
ZQSDK_ReceiverBlock::Block receiver(const ZQSDK_ResultHandler& handler, int64_t type, Shape shape) {
  // Everything is captured by copy because the component keeps the receiver after this function
  // has returned. An empty handler still gives a valid receiver, which replaces the earlier one
  // and drops the message before shaping it.
  return [handler, type, shape](const Dictionary& message) {
    if (handler) handler(type, shape(message));
  };
}

Dictionary asReceived(const Dictionary& message) { return message; }
Dictionary successShape(const Dictionary& message) {
  return ZQSDK_Tool_POI::IOSToUnitySuc(message);
}

}  // namespace

ZQPublicSDK& ZQPublicSDK::singleton() {
  // The lambda stands inside a member function, which gives it access to the private constructor.
  // The type can be neither copied nor moved, so the object is built where it stays, and the
  // `this` that the constructor gives to its observer remains valid.
  static platform::NoDestructor<ZQPublicSDK> instance([] { return ZQPublicSDK(); });
  return *instance;
}

// Nothing here may call singleton(): the facade does not exist for the others until it returns.
ZQPublicSDK::ZQPublicSDK() {
  platform::systemLog(platform::format("【ZQPublicSDK_Version】%@", kVersion));
  // Never removed: the facade lives for the process.
  platform::NotificationCenter::defaultCenter().addObserver(
      platform::kApplicationDidBecomeActive,
      [this](const platform::Notification&) { applicationDidBecomeActive(); });
  ZQSDK_JGPush_Cp::shareInstance().initData();
  ZQPhpHeartbeat::shareInstance().initData();
  // Read once and kept, so the dictionary test and the report further down work on the same
  // configuration.
  const platform::Value config = ZQCache::getConfigInfo();
  // Called only to fill the slot; the result is dropped. This is a member call on the object being
  // built, so it does not need singleton().
  analyticBiz();
  // Observes the payment queue from now on, so that transactions left by earlier runs arrive.
  appleBiz();
  // The secrets are taken out before the configuration becomes JSON text. When the stored value is
  // not a dictionary, the step is still reported, with an empty value in place of the text.
  ZQAnalyticsBiz::SDKAnalyticsReport(
      kStepConfiguration,
      config.isDictionary()
          ? NSString_ZQExtension::dicToJson(platform::Value(ZQCache::configWithoutSecrets(config)))
          : platform::Value());
  // Refreshes the shared permission flags; the answers are not needed here.
  checkPermission(kPermissionNetwork);
  checkPermission(kPermissionNotifications);
  // This request is separate from the did-become-active observer and covers a facade created after
  // the application has already become active, when that notification would not come until the
  // next activation. The lambda captures nothing, as the request is a static function.
  platform::mainQueue().asyncAfter(kTrackingRequestDelaySeconds, [] { requestATTAuthorization(); });
}

void ZQPublicSDK::applicationDidBecomeActive() { requestATTAuthorization(); }

void ZQPublicSDK::requestATTAuthorization() {
  // The system's tracking permission exists only from iOS 14, so on 13 this returns without
  // asking.
  if (!platform::systemVersionAtLeast(14)) return;
  // No answer callback is given, so the user's choice is not handled here.
  platform::Authorization::requestTracking({});
}

void ZQPublicSDK::addSDKToUnityCallBackWithResultHandler(const ZQSDK_ResultHandler& handler) {
  // The two support messages go to the handler as they were received, while the push, notification
  // and consent messages go through the success shape. The handler takes the type first and the
  // message second, the reverse of the delegate's receivedMessage().
  ZQAIHelpBiz& support = ZQAIHelpBiz::ShareInstance();
  support.setO_AIHelpUnreadMsgBlock(
      receiver(handler, ZQSDK_Const::kSupportUnreadCount, asReceived));
  support.setO_AIHelpSpecificUrlBlock(
      receiver(handler, ZQSDK_Const::kSupportSpecificUrl, asReceived));
  ZQSDK_JGPush_Processor::ShareInstance().setO_jgPushNotiInfoBlock(
      receiver(handler, ZQSDK_Const::kPushCustomMessage, successShape));
  ZQSDK_Notification::shareInstance().setO_notiInfoBlock(
      receiver(handler, ZQSDK_Const::kNotificationTapped, successShape));
  // Its first use also starts the consent gate's observation of did-become-active.
  ZQSDK_UMP_Processor::ShareInstance().setO_UMPCompleteMsgBlock(
      receiver(handler, ZQSDK_Const::kConsentComplete, successShape));
}

void ZQPublicSDK::setSDKLog(bool on) { ZQSDKInfoModel::singleton().setCanlog(on); }

void ZQPublicSDK::setSDKTraceLog(bool on) { ZQSDKInfoModel::singleton().setCanTrace_log(on); }

void ZQPublicSDK::setNet_EnvirementType(int32_t type) {
  ZQPhpHeartbeat::setNet_EnvirementType(type);
}

std::string ZQPublicSDK::getVersion() { return kVersion; }

void ZQPublicSDK::logFileSetup() { ZQHelper::logFileSetup(); }

// Returns a shared pointer, so a caller keeps its component alive even if the slot is replaced
// meanwhile. The other getters work the same way.
std::shared_ptr<ZQLoginBiz> ZQPublicSDK::loginBiz() {
  platform::MutexLock lock(components_mutex_);
  return made(loginBiz_);
}

// Callers that already hold the earlier component go on using it; only later getter calls see the
// new one. Passing null makes the next loginBiz() build a fresh default component, and the other
// setters behave alike.
void ZQPublicSDK::setLoginBiz(std::shared_ptr<ZQLoginBiz> loginBiz) {
  platform::MutexLock lock(components_mutex_);
  loginBiz_ = std::move(loginBiz);
}

std::shared_ptr<ZQAnalyticsBiz> ZQPublicSDK::analyticBiz() {
  platform::MutexLock lock(components_mutex_);
  return made(analyticBiz_);
}

void ZQPublicSDK::setAnalyticBiz(std::shared_ptr<ZQAnalyticsBiz> analyticBiz) {
  platform::MutexLock lock(components_mutex_);
  analyticBiz_ = std::move(analyticBiz);
}

// The component made at start-up is the one normally returned. After setAppleBiz() the replacement
// is returned instead, and the purchase operations follow it, since they ask this getter at each
// call.
std::shared_ptr<ZQAppleBiz> ZQPublicSDK::appleBiz() {
  platform::MutexLock lock(components_mutex_);
  return made(appleBiz_);
}

void ZQPublicSDK::setAppleBiz(std::shared_ptr<ZQAppleBiz> appleBiz) {
  platform::MutexLock lock(components_mutex_);
  appleBiz_ = std::move(appleBiz);
}

std::shared_ptr<ZQLogoutBiz> ZQPublicSDK::logoutBiz() {
  platform::MutexLock lock(components_mutex_);
  return made(logoutBiz_);
}

void ZQPublicSDK::setLogoutBiz(std::shared_ptr<ZQLogoutBiz> logoutBiz) {
  platform::MutexLock lock(components_mutex_);
  logoutBiz_ = std::move(logoutBiz);
}

std::shared_ptr<ZQShareBiz> ZQPublicSDK::shareBiz() {
  platform::MutexLock lock(components_mutex_);
  return made(shareBiz_);
}

void ZQPublicSDK::setShareBiz(std::shared_ptr<ZQShareBiz> shareBiz) {
  platform::MutexLock lock(components_mutex_);
  shareBiz_ = std::move(shareBiz);
}
