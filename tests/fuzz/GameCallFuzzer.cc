// The game-call entries: the game's scripts reach ZQSDK_Unity_IOSPlugin by name through
// platform::Runtime, with any operation name and any parameters, and the real adapter table and
// SDK answer. The input gives a few calls (a known operation or any name, through either entry,
// with a parameter dictionary of values of every kind, JSON texts and texts that are not UTF-8)
// and how much time passes after each. Nothing may escape an entry, the at-once entry answers a
// text or nothing, and every message the game gets is one JSON dictionary for its SDK object.
// The app runs on a fresh device whose servers are all at a closed port on 127.0.0.1, so no
// request leaves the machine; time is a manual clock.

#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/AdapterClass.h"
#include "host/BridgeClasses.h"
#include "host/UnityRuntimeFramework.h"
#include "host/ZQSDKAdapter.h"
#include "host/ZQSDKAdapterFacade.h"
#include "host/ZQSDK_UnityFramework.h"
#include "platform/base/Runtime.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/task/Clock.h"
#include "platform/task/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/core/ZQPublicSDK.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzValues.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestApplication.h"

namespace {

using platform::Value;

constexpr char kPlugin[] = "ZQSDK_Unity_IOSPlugin";
constexpr char kMessageEntry[] = "achievePlatFormIOSWithMethodName:andParams:";
constexpr char kAtOnceEntry[] = "callIOSFunCallbackMethod:andParam:";

const std::vector<std::string> kOperations = {
    "f_login",
    "f_accountLogin",
    "f_bind",
    "f_unBind",
    "f_userLogout",
    "f_cancelUserLogout",
    "f_autoLogin",
    "f_accountLogout",
    "f_applePay",
    "f_getProductList",
    "f_gameStepReport",
    "f_gameErrorReport",
    "f_adEventReport",
    "f_eventReport",
    "f_faceBookPurchaseReport",
    "f_getAppsFlyerID",
    "f_adjust_purchaseEvent",
    "f_AIHelp_init",
    "f_AIHelp_setupInfo",
    "f_AIHelp_showRPA",
    "f_AIHelp_setLanguage",
    "f_tavrinRealName",
    "f_gotoDeviceSetting",
    "f_requestPermission",
    "f_checkPermission",
    "f_openURL",
    "f_getDeviceInfo",
    "f_getDeviceIP",
    "f_getCountry",
    "f_getCurrentLanguage",
    "f_isTimeStampOut",
    "f_jgPush_addTags",
    "f_jgPush_deleteTags",
    "f_jgPush_cleanTags",
    "f_jgPush_getTags",
    "f_jgPush_regid",
    "f_jgPush_local",
    "f_jgPush_removeLocal",
    "f_ump_show",
    "f_ump_isPrivacy",
    // Near misses.
    "f_login:",
    "F_LOGIN",
    " f_login",
    "",
    "   ",
    "dealloc",
    "UserDefault_Key",
};

// The keys the adapter and the SDK read from the game's parameters and their JSON texts.
fuzz::ValueShape parameterShape() {
  fuzz::ValueShape shape;
  shape.maxDepth = 4;
  shape.keys = {"type",         "json",        "code",         "accountToken",
                "tags",         "result",      "msg",          "message",
                "eventKey",     "eventInfo",   "apple",        "welcomeMessage",
                "userTags",     "userName",    "userID",       "urlStr",
                "time",         "server_name", "server_id",    "serverID",
                "push_id",      "price",       "pay_type",     "language",
                "isSubscribe",  "entranceId",  "currency",     "character_name",
                "character_id", "channel",     "accountId",    "UserDefault_Key",
                "title",        "subTitle",    "body",         "timeInterval",
                "userInfo",     "identifier",  "role_id",      "extension",
                "sdk_pay_id",   "product_id",  "app_order_id", "callback_url",
                "step",         "op_time",     "chanle",       "sdkext"};
  shape.texts = {"1", "2", "3", "5", "6", "0", "-1", "gems_60", "demo,vip", "https://example.invalid/x",
                 "fb://profile", "zh-Hans", "USD", "0.99", "1700000000",
                 R"({"server_id":"1","role_id":"r","product_id":"gems_60","app_order_id":"o-1"})",
                 R"({"step":"tutorial_done","server_id":"1"})", R"([1,2])", R"({"a":{"b":[null]}})"};
  return shape;
}

// The SDK as the app has it, except that the standard streams stay where the fuzzer put them.
class FuzzFacade : public ZQSDKAdapterFacade {
 public:
  void logFileSetup() override {}
};

// What the game receives: each message must be one JSON dictionary for the SDK's game object.
void checkGameMessage(const char* gameObject, const char* method, const char* message) {
  fuzz::require(std::string(gameObject) == ZQSDKAdapter::kGameObject &&
                    std::string(method) == ZQSDKAdapter::kGameMethod,
                "a message for another game object", [&] { return std::string(gameObject) + "." + method; });
  const Value parsed = platform::json::parse(message);
  fuzz::require(parsed.isDictionary() && parsed["type"].isInteger() && parsed["success"].isBoolean(),
                "a game message that is no message dictionary", [&] { return message; });
}

const UnityRuntimeInterface kGame = {
    UNITY_RUNTIME_INTERFACE_VERSION,
    [] { return 1; },
    [](const void*) {},
    [](const char*) {},
    [](const UnityFrameworkListener*) {},
    [](const UnityFrameworkListener*) {},
    [](int, char**, const char*, const UnityHostTable*) {},
    [] {},
    checkGameMessage,
    [](UnityApplicationEvent) {},
};

// The app's surroundings, made at launch and kept for the process.
struct Surroundings {
  platform::ManualClock clock;
  platform::ScopedClockOverride clockOverride{clock};
  TestApplication app;
};
Surroundings* surroundings = nullptr;

void launch() {
  fuzz::openFuzzDevice(fuzz::fuzzConfiguration(LocalHttpServer::refusingUrl()));
  surroundings = new Surroundings();
  surroundings->app.showWindow(std::make_shared<platform::ViewController>());
  registerBridgeClasses();
  registerAdapterClass();
  ZQSDKAdapter::setFacadeForTesting(std::make_shared<FuzzFacade>());
  ZQSDK_UnityFramework::ShareInstance().setUfw(std::make_shared<UnityRuntimeFramework>(&kGame));
  ZQSDKAdapter::ShareInstance().initData();
  ZQPublicSDK::singleton().application(platform::Application::shared(), {});
  platform::MainLoop::main().runUntilIdle();
}

Value nameOf(fuzz::FuzzInput& in) {
  switch (in.below(8)) {
    case 0: return fuzz::makeValue(in, fuzz::ValueShape{.maxDepth = 1});  // perhaps no text at all
    case 1: return in.bytes(24);
    default: return kOperations[in.below(static_cast<uint32_t>(kOperations.size()))];
  }
}

Value paramsOf(fuzz::FuzzInput& in, const fuzz::ValueShape& shape) {
  if (in.below(8) == 0) return fuzz::makeValue(in, shape);  // none, a list, a text ...
  return fuzz::makeDictionary(in, shape);
}

constexpr double kSteps[] = {0, 0, 0.5, 1, 1.5, 3, 3.5, 15, 60, 601};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  launch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ValueShape shape = parameterShape();
  const platform::ScopedSystemLogCapture quiet;
  fuzz::FuzzInput in(data, size);
  const uint32_t calls = 1 + in.below(4);
  for (uint32_t i = 0; i < calls; ++i) {
    const Value name = nameOf(in);
    const Value params = paramsOf(in, shape);
    const bool atOnce = in.flag();
    Value answer;
    try {
      answer = platform::Runtime::shared().call(kPlugin, atOnce ? kAtOnceEntry : kMessageEntry,
                                                platform::Array{name, params});
    } catch (const std::exception& exception) {
      fuzz::fail("an exception escaped the game-call entry", exception.what());
    }
    if (atOnce) {
      fuzz::require(answer.isNone() || answer.isText(), "the at-once entry answered no text",
                    [&] { return fuzz::show(answer); });
    }
    surroundings->clock.advance(kSteps[in.below(std::size(kSteps))]);
    platform::MainLoop::main().runUntil([] { return false; }, 0.001);
  }
  return 0;
}
