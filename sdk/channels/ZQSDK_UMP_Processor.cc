/*
 * Runs the consent step when the app becomes active, then starts attribution and Firebase and
 * tells the registered receiver whether privacy options are required. The path goes from
 * startUMP() through a delayed task to the consent manager, whose completion calls
 * consentGatheringComplete(); one configured channel goes there directly. The first
 * ShareInstance() call registers the observer, so it has to come before the activation that should
 * be seen. The privacy options form is a separate path, run on request.
 */
#include "sdk/channels/ZQSDK_UMP_Processor.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "kits/AttributionTracker.h"
#include "platform/base/Format.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/SystemLog.h"
#include "sdk/channels/GoogleMobileAdsConsentManager.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQMissingSettingLog.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/core/ZQSDK_Tool.h"
#include "sdk/core/ZQSDK_Tool_GCD.h"
#include "sdk/core/ZQSDK_ViewTool.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

constexpr int64_t kStepConsentError = 22001;
constexpr float kGatherDelay = 3.0f;
constexpr char kSkippingChannel[] = "vn";

// The "%@" text of a kit error, "(null)" for none.
std::string describeError(const std::optional<kits::KitError>& error) {
  return error ? error->description() : platform::Value().describe();
}

}  // namespace

ZQSDK_UMP_Processor::ZQSDK_UMP_Processor() {
  platform::NotificationCenter::defaultCenter().addObserver(
      platform::kApplicationDidBecomeActive,
      [](const platform::Notification& notification) { startUMP(notification); });
}

ZQSDK_UMP_Processor& ZQSDK_UMP_Processor::ShareInstance() {
  // Never destroyed: the observation and the kit's completions last for the process.
  static platform::NoDestructor<ZQSDK_UMP_Processor> instance;
  return *instance;
}

void ZQSDK_UMP_Processor::startUMP(const platform::Notification& /*notification*/) {
  ZQSDK_UMP_Processor& processor = ShareInstance();
  try {
    const platform::Value channel = ZQCache::getConfigInfo()["zq_channel_name"];
    // This channel skips consent gathering and goes straight to the start-up work. An absent or
    // empty channel name takes the consent path.
    if (!ZQSDK_Tool::isEmpty(channel) && channel == platform::Value(kSkippingChannel)) {
      consentGatheringComplete();
      return;
    }
    if (processor.is_reqUMP()) {
      ZQ_LOG("UMP已经加载过了");
      return;
    }
    // Set before the delay begins, not when gathering ends: a second activation during the wait
    // finds the flag set and returns, so no second task is queued.
    processor.setIs_reqUMP(true);
    ZQSDK_Tool_GCD::addDelayTask(kGatherDelay, umpGatherConsentTask);
  } catch (const std::exception& exception) {
    // A receiver still gets an answer on failure, but an empty one: the missing "isPrivacy" entry
    // tells it apart from the normal result.
    processor.completeMsgBlock_.call({});
    platform::systemLog(platform::format("startUMP-->error:%@", exception.what()));
  }
}

void ZQSDK_UMP_Processor::umpGatherConsentTask() {
  GoogleMobileAdsConsentManager::sharedInstance().gatherConsentFromConsentPresentationViewController(
      ZQSDK_ViewTool::getPresentedViewController(),
      [](const std::optional<kits::KitError>& error) {
        // Called with or without an error, so a failed consent request does not hold back
        // attribution, Firebase or the receiver. The error is reported afterwards as an analytics
        // step, while the system log gets the text in both cases. Without an error and with no
        // options required it reads "startUMP isPrivacy-->0,error-->(null)".
        consentGatheringComplete();
        const std::string text = platform::format(
            "startUMP isPrivacy-->%d,error-->%@",
            GoogleMobileAdsConsentManager::sharedInstance().isPrivacyOptionsRequired(),
            describeError(error));
        if (error) ZQAnalyticsBiz::SDKAnalyticsReport(kStepConsentError, text);
        platform::systemLog(text);
      });
}

void ZQSDK_UMP_Processor::consentGatheringComplete() {
  const platform::Value config = ZQCache::getConfigInfo();
  kits::AttributionTracker& tracker = kits::AttributionTracker::shared();
  // Missing keys are reported but do not stop the sequence: the tracker is still configured and
  // started, and the receiver is still called.
  ZQMissingSettingLog::report("The attribution tracker", config,
                              {"AppsFlyerDevKey", "AppsFlyerAppID"});
  tracker.setDevKey(config["AppsFlyerDevKey"].textOr());
  tracker.setAppId(config["AppsFlyerAppID"].textOr());
  tracker.start([](const platform::Dictionary& /*answer*/,
                   const std::optional<kits::KitError>& error) {
    if (error) ZQ_LOG(platform::format("Appsflyer onConversionDataFail:%@", error->description()));
  });
  if (ZQSDKInfoModel::singleton().canlog()) tracker.setDebug(true);
  ZQSDK_Firebase_Processor::initFirebaseSDK({}, {});
  // Comes last, so the tracker and Firebase have been asked to start before the receiver hears of
  // it. The value is text, "1" or "0", not a boolean.
  ShareInstance().completeMsgBlock_.call(
      {{"isPrivacy",
        platform::format("%d",
                         GoogleMobileAdsConsentManager::sharedInstance().isPrivacyOptionsRequired())}});
}

void ZQSDK_UMP_Processor::showUMPWithSuc(const SucBlock& sucBlock, const FailBlock& failBlock) {
  // Both blocks are copied into the completion, which may outlive this call. The absence of an
  // error is what counts as success; on failure the same text goes to the caller and into the log.
  GoogleMobileAdsConsentManager::sharedInstance().presentPrivacyOptionsFormFromViewController(
      ZQSDK_ViewTool::getPresentedViewController(),
      [sucBlock, failBlock](const std::optional<kits::KitError>& error) {
        if (error) {
          const std::string text = platform::format("UMP展示成果失败，%@", error->description());
          if (failBlock) failBlock(kErrorPrivacyOptionsForm, text);
          ZQ_LOG(platform::format("showUMPWithSuc fail-->%@", text));
          return;
        }
        if (sucBlock) sucBlock("UMP展示成功");
      });
}

bool ZQSDK_UMP_Processor::isPrivacy() {
  return GoogleMobileAdsConsentManager::sharedInstance().isPrivacyOptionsRequired();
}

ZQSDK_ReceiverBlock::Block ZQSDK_UMP_Processor::o_UMPCompleteMsgBlock() const {
  return completeMsgBlock_.get();
}

void ZQSDK_UMP_Processor::setO_UMPCompleteMsgBlock(ZQSDK_ReceiverBlock::Block block) {
  completeMsgBlock_.set(std::move(block));
}

bool ZQSDK_UMP_Processor::is_reqUMP() const { return isReqUMP_.load(); }

void ZQSDK_UMP_Processor::setIs_reqUMP(bool is_reqUMP) { isReqUMP_.store(is_reqUMP); }

// The observer stays registered, so the next activation can gather again. A task already waiting
// out its delay is not cancelled and still runs.
void ZQSDK_UMP_Processor::resetForTesting() {
  ZQSDK_UMP_Processor& processor = ShareInstance();
  processor.isReqUMP_.store(false);
  processor.completeMsgBlock_.set({});
}
