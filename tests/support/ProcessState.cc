#include "tests/support/ProcessState.h"

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/ConsentInformation.h"
#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/FirebaseApp.h"
#include "kits/PushService.h"
#include "kits/SupportKit.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/appstore/AppStoreSheet.h"
#include "platform/signin/LocalPlayer.h"
#include "sdk/account/ZQSDK_AppleLogin.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/channels/ZQSDK_UMP_Processor.h"
#include "sdk/pay/ZQOrderModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/SignInChannels.h"

void resetProcessSingletons() {
  resetSignInChannels();
  ZQSDK_AppleLogin::resetForTesting();
  ZQSDK_Notification::resetForTesting();
  ZQSDK_JGPush_Processor::resetForTesting();
  ZQSDK_UMP_Processor::resetForTesting();
  ZQSDK_Firebase_Processor::resetForTesting();
  ZQAnalyticsBiz::resetForTesting();
  kits::AnalyticsTracker::shared().resetForTesting();
  kits::AttributionTracker::shared().resetForTesting();
  kits::FirebaseApp::shared().resetForTesting();
  kits::PushService::shared().resetForTesting();
  kits::ConsentInformation::shared().resetForTesting();
  kits::FacebookKit::shared().resetForTesting();
  kits::FacebookAppEvents::shared().resetForTesting();
  kits::SupportKit::shared().resetForTesting();
  platform::LocalPlayer::local().resetForTesting();
  platform::AppStoreSheet::shared().resetForTesting();
  platform::AppStoreProductsRequest::resetForTesting();
  ZQOrderModel::resetForTesting();
}
