#include "tests/support/SignInChannels.h"

#include "kits/FacebookAppEvents.h"
#include "kits/FacebookKit.h"
#include "kits/LineLogin.h"
#include "kits/TwitterKit.h"
#include "kits/VKSdk.h"
#include "sdk/channels/ZQSDK_Facebook_Processor.h"
#include "sdk/channels/ZQSDK_Line_Processor.h"
#include "sdk/channels/ZQSDK_Twitter_Processor.h"
#include "sdk/channels/ZQSDK_VK_Processor.h"

void resetSignInChannels() {
  ZQSDK_Facebook_Processor::resetForTesting();
  ZQSDK_VK_Processor::resetForTesting();
  ZQSDK_Twitter_Processor::resetForTesting();
  ZQSDK_Line_Processor::resetForTesting();
  kits::FacebookKit::shared().resetForTesting();
  kits::FacebookAppEvents::shared().resetForTesting();
  kits::VKSdk::shared().resetForTesting();
  kits::TwitterKit::shared().resetForTesting();
  kits::LineLogin::shared().resetForTesting();
}
