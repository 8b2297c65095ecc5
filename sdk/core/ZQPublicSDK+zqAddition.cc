// The facade's delegate and the routing of messages that no game call asked for.

#include "platform/base/Format.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/report/ZQAnalyticsBiz.h"

namespace {

// Routes each message by its type to the delegate, the log and, for purchase types, a step report.
// The delegate is kept as a weak reference behind its own mutex and is fetched afresh for each
// message, so replacing it affects the messages that follow.
constexpr int64_t kStepPaymentRequested = 10204;
constexpr int64_t kStepPurchaseOutcome = 10205;

bool isPurchaseOutcome(int64_t type) {
  // The progress type, 3105, lies between the outcome codes, so one range cannot cover them all:
  // 3101 to 3104 match the range, and 3106 and 3107 match the two equalities.
  return (type >= ZQSDK_Const::kPurchaseVerified && type <= ZQSDK_Const::kPurchaseAlreadyBought) ||
         type == ZQSDK_Const::kPurchaseDisabled || type == ZQSDK_Const::kPurchaseProductNotFound;
}

}  // namespace

std::shared_ptr<ZQPublicSDKDelegate> ZQPublicSDK::delegate() const {
  platform::MutexLock lock(delegate_mutex_);
  // The lock covers only this fetch, so the delegate is later called without it and may itself
  // call setDelegate().
  return delegate_.lock();
}

void ZQPublicSDK::setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate) {
  platform::MutexLock lock(delegate_mutex_);
  // Only a weak reference is stored, so the caller must keep its own shared pointer: an adapter
  // passed as a temporary is gone once the call ends. A null pointer clears the delegate.
  delegate_ = delegate;
}

void ZQPublicSDK::sendMsg(const platform::Dictionary& m, int64_t type) {
  // Read once: a delegate dropped meanwhile is kept alive for this one message.
  const std::shared_ptr<ZQPublicSDKDelegate> target = delegate();
  if (type == ZQSDK_Const::kPurchaseProgress) {
    // Only step 0 is reported, and only with its "msg"; a message with step 1 goes to the delegate
    // and the log alone.
    if (m["step"].integerValue() == 0)
      ZQAnalyticsBiz::SDKAnalyticsReport(kStepPaymentRequested, m["msg"]);
    if (target) target->receivedMessage(m, type);
    ZQ_LOG(platform::format("支付处理中 %@", m["msg"]));
  } else if (isPurchaseOutcome(type)) {
    ZQ_LOG(platform::format("内购结束 %d:%@", type, m["msg"]));
    // Reported before the delegate is told, so the report does not depend on a delegate being
    // there or on what it does with the message.
    ZQAnalyticsBiz::SDKAnalyticsReport(kStepPurchaseOutcome, m);
    if (target) target->receivedMessage(m, type);
  } else {
    if (target) target->receivedMessage(m, type);
    ZQ_LOG(platform::format("default %d:%@", type, m["msg"]));
  }
}
