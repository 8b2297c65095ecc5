/*
 * Carries the adapter's traffic in both directions. Operations fetch the facade in use through
 * facade(), while completions from answerAs(), purchase messages in receivedMessage() and the
 * handler installed by initData() all end in sendMsgToUnity(), which makes one JSON text of them.
 * Delegate messages and unsolicited ones arrive only after initData() has run. The singleton and
 * the holder of the facade are made on first use and never destroyed.
 */
#include "host/ZQSDKAdapter.h"

#include <string>
#include <utility>

#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDK_Template_Tool.h"
#include "host/ZQSDK_UnityFramework.h"
#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/SystemLog.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQSDK_Const.h"

namespace {

// Stored orders are verified again once the launch has settled.
constexpr double kUnfinishedOrdersDelaySeconds = 3;

// Guards only the pointer to the facade, not the calls made through it.
platform::Mutex facadeMutex;
std::shared_ptr<ZQSDKAdapterFacade>& facadeInUse() REQUIRES(facadeMutex) {
  static std::shared_ptr<ZQSDKAdapterFacade>* const facade =
      new std::shared_ptr<ZQSDKAdapterFacade>(std::make_shared<ZQSDKAdapterFacade>());
  return *facade;
}

}  // namespace

// The constructor is private, which std::make_shared could not reach, hence the plain new.
const std::shared_ptr<ZQSDKAdapter>& ZQSDKAdapter::sharedOwner() {
  static const std::shared_ptr<ZQSDKAdapter>* const adapter =
      new std::shared_ptr<ZQSDKAdapter>(new ZQSDKAdapter());
  return *adapter;
}

ZQSDKAdapter& ZQSDKAdapter::ShareInstance() { return *sharedOwner(); }

// Returns a copy taken under the lock, so a caller keeps its facade alive even if another one is
// put in during the call.
std::shared_ptr<ZQSDKAdapterFacade> ZQSDKAdapter::facade() {
  platform::MutexLock lock(facadeMutex);
  return facadeInUse();
}

void ZQSDKAdapter::setFacadeForTesting(std::shared_ptr<ZQSDKAdapterFacade> facade) {
  platform::MutexLock lock(facadeMutex);
  facadeInUse() = facade != nullptr ? std::move(facade) : std::make_shared<ZQSDKAdapterFacade>();
}

void ZQSDKAdapter::initData() {
  // One facade serves the whole wiring, but the delayed task asks for the facade in use again when
  // it runs.
  const std::shared_ptr<ZQSDKAdapterFacade> sdk = facade();
  sdk->setDelegate(sharedOwner());
  platform::MainLoop::main().postDelayed(kUnfinishedOrdersDelaySeconds,
                                         [] { ShareInstance().dealUnfinishOrders(); });
  sdk->logFileSetup();
  sdk->addSDKToUnityCallBackWithResultHandler([](int64_t type, const platform::Dictionary& payload) {
    sendMsgToUnity(true, type, 0, payload);
  });
}

void ZQSDKAdapter::dealUnfinishOrders() { facade()->dealUnFinishOrders("", "VERITY"); }

void ZQSDKAdapter::receivedMessage(const platform::Dictionary& message, int64_t type) {
  // The two constants are the ends of the range 3101 to 3108, so this test rests on their numeric
  // order.
  if (type < ZQSDK_Const::kPurchaseVerified || type > ZQSDK_Const::kPurchaseReserved) {
    sendMsgToUnity(true, ZQSDK_Const::kSupport, 0, message);
    return;
  }
  if (type == ZQSDK_Const::kPurchaseVerified || type == ZQSDK_Const::kPurchaseProgress) {
    platform::systemLog(platform::format("recievedMessage = %@", message));
    sendMsgToUnity(true, type, 0, message);
    return;
  }
  sendMsgToUnity(false, type, 0, message);
}

// Both numbers are captured by value because the handler may run long after the operation has
// returned.
ZQSDK_CompletionHandler ZQSDKAdapter::answerAs(int64_t type, int64_t subType) {
  // The sub type is the game's 32-bit "type"; widening and narrowing back keeps it.
  return [type, subType](bool success, const platform::Dictionary& result) {
    sendMsgToUnity(success, type, static_cast<int32_t>(subType), result);
  };
}

void ZQSDKAdapter::sendMsgToUnity(bool success, int64_t type, int32_t subType,
                                  const platform::Value& payload) {
  platform::Dictionary message;
  message.set("type", type);
  message.set("subType", subType);
  message.set("success", success);
  const platform::Dictionary* fields = payload.dictionary();
  // Only the payload's "result" member travels as the result; keys beside it, other than "code"
  // and "msg", are dropped. A payload {"result": {"a": 1}, "code": "0"} gives a "result" text
  // holding {"a": 1} and a "service_code" of "0", with no "service_msg". The game has to parse
  // "result" a second time, since it is a text inside the JSON.
  message.set("result", fields != nullptr ? ZQSDK_Template_Tool::getJsonStrWithDic(fields->get("result"))
                                          : std::string());
  if (fields != nullptr) {
    if (const platform::Value* code = fields->find("code")) message.set("service_code", *code);
    if (const platform::Value* msg = fields->find("msg")) message.set("service_msg", *msg);
  }
  ZQSDK_UnityFramework::sendMesToUnityWithUnObj(kGameObject, kGameMethod,
                                                ZQSDK_Template_Tool::getJsonStrWithDic(message));
}
