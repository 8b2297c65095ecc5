#include "tests/pay/PayTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/appstore/AppStoreDelivery.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/appstore/AppStoreSheet.h"
#include "platform/codec/Json.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/task/MainLoop.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/pay/ZQOrderModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/Files.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"

namespace paytest {

using platform::Dictionary;
using platform::Value;

Dictionary baseConfiguration() {
  return {{"app_id", PublisherSim::kAppId},
          {"app_secret", PublisherSim::kAppSecret},
          {"ip_app_id", PublisherSim::kToolAppId},
          {"ip_secret", PublisherSim::kToolSecret},
          {"sign_prefix", PublisherSim::kSignPrefix},
          {"game_id", "g-7"}};
}

PublisherSimOptions simOptions() {
  PublisherSimOptions options;
  options.extraConfig.set(
      "sim_products",
      platform::Array{Dictionary{{"pay_product_id", kGems60}, {"product_id", "gems_60"}},
                      Dictionary{{"pay_product_id", kGems300}, {"product_id", "gems_300"}},
                      Dictionary{{"pay_product_id", kGems980}, {"product_id", "gems_980"}}});
  return options;
}

Dictionary gameOrder(const std::string& appOrderID) {
  return {{"server_id", "s-1"},   {"role_id", "role-9"},
          {"extension", "ext"},   {"pay_type", "apple"},
          {"sdk_pay_id", "pay-3"}, {"product_id", "gems_60"},
          {"app_order_id", appOrderID}, {"callback_url", "https://game.example/paid"}};
}

void MessageRecorder::receivedMessage(const Dictionary& message, int64_t type) {
  if (onMessage) onMessage({message, type});
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back({message, type});
}

std::vector<Message> MessageRecorder::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<int64_t> MessageRecorder::types() const {
  std::vector<int64_t> types;
  for (const Message& message : messages()) types.push_back(message.type);
  return types;
}

std::optional<Message> MessageRecorder::waitFor(int64_t type, size_t count) const {
  std::optional<Message> found;
  pumpUntil([&] {
    size_t seen = 0;
    for (const Message& message : messages()) {
      if (message.type == type && ++seen == count) {
        found = message;
        return true;
      }
    }
    return false;
  });
  return found;
}

bool MessageRecorder::waitForCount(size_t count) const {
  return pumpUntil([&] { return messages().size() >= count; });
}

void resetPurchaseProcessState() {
  resetProcessSingletons();
  ZQOrderModel::cleanFinishOrder();
  ZQSDKInfoModel::singleton().setPaymentCode(Value());
}

void drainAppStore() {
  platform::AppStoreDelivery::shared().releaseForTesting();
  platform::AppStoreDelivery::shared().storeQueue().sync([] {});
  platform::MainLoop::main().runUntilIdle();
}

PayTest::PayTest(PublisherSimOptions options) : sim(std::move(options)) {
  // First, so that the facade's start-up (once per process) picks its servers before the case
  // points them at the simulator; the purchase component of its start-up, or of an earlier
  // case, goes.
  ZQPublicSDK& sdk = ZQPublicSDK::singleton();
  sdk.setAppleBiz(nullptr);
  testDevice.writeBundlePlist("ZQResource.bundle/config/ZQPublicSDKConfig.plist",
                              baseConfiguration());
  setSetting("appStoreKey", sim.storeKey());
  ZQPhpHeartbeat& servers = ZQPhpHeartbeat::shareInstance();
  servers.setO_loginUrl(sim.baseUrl());
  servers.setO_payUrl(sim.baseUrl());
  servers.setO_traceUrl(sim.baseUrl());
  resetPurchaseProcessState();

  // A logged-in player: orders need the login token.
  const Value account = sim.post("/api/user/account/guestLogin", {{"imei", "pay-device"}});
  const Value login =
      sim.post("/api/user/login", {{"account_token", account["result"]["account_token"]}});
  userID = login["result"]["user_id"].textOr();
  ZQCache::saveToken(login["result"]["token"].textOr());
  ZQSDKInfoModel::singleton().setUserID(userID);

  sdk.setDelegate(messages);
  biz = sdk.appleBiz();
}

PayTest::~PayTest() {
  quit();
  drainAppStore();
  ZQPublicSDK::singleton().setDelegate(nullptr);
  resetPurchaseProcessState();
}

void PayTest::setSetting(std::string key, Value value) {
  testDevice.device().setSettingForTesting(std::move(key), std::move(value));
}

void PayTest::quit() {
  biz.reset();
  ZQPublicSDK::singleton().setAppleBiz(nullptr);
}

HandlerCalls::Call PayTest::createOrder(const Dictionary& order, bool subscribe) {
  HandlerCalls calls;
  biz->createOrderWithDic(order, subscribe, calls.handler());
  EXPECT_TRUE(calls.waitFor()) << "no creation answer";
  return calls.last();
}

Value PayTest::storedOrder(const std::string& orderID) const {
  platform::KeyValueStore fresh(ZQCache::getYY()->path());
  return fresh.get(kUnverifiedOrdersKey)[orderID];
}

void PayTest::clearFaults() const { sim.client().Delete("/_sim/faults"); }

Value PayTest::simOrder(const std::string& orderID) const {
  for (const Value& order : sim.orders()) {
    if (order["order_id"] == Value(orderID)) return order;
  }
  return {};
}

std::vector<int64_t> PayTest::stepsUntil(int64_t last) const {
  std::vector<int64_t> numbers;
  pumpUntil([&] {
    numbers.clear();
    for (const Value& report : sim.traces(kStepPath)) {
      numbers.push_back(report["params"]["step"].integerValue());
    }
    return std::find(numbers.begin(), numbers.end(), last) != numbers.end();
  });
  return numbers;
}

namespace {

}  // namespace

std::optional<std::vector<Message>> PayTest::runLaunch(size_t outcomes, bool reverify,
                                                       const std::string& sheet) const {
  const std::string folder = TestDevice::makeTemporaryFolder();
  const std::string output = folder + "/messages.jsonl";
  const std::string log = folder + "/launch.log";
  const std::vector<std::string> settings = {
      "PAY_LAUNCH_DEVICE=" + testDevice.deviceFolder(),
      "PAY_LAUNCH_BUNDLE=" + testDevice.bundlePath(),
      "PAY_LAUNCH_SERVER=" + sim.baseUrl(),
      "PAY_LAUNCH_STORE_KEY=" + sim.storeKey(),
      "PAY_LAUNCH_OUTPUT=" + output,
      "PAY_LAUNCH_OUTCOMES=" + std::to_string(outcomes),
      "PAY_LAUNCH_REVERIFY=" + std::string(reverify ? "1" : "0"),
      "PAY_LAUNCH_SHEET=" + (sheet.empty() ? std::string("buy") : sheet),
  };
  const bool exited = runTestInFreshProcess("PayLaunch.OneLaunchOfTheApp", settings, log) == 0;
  std::optional<std::vector<Message>> received;
  if (exited) {
    received.emplace();
    std::istringstream lines(fileContents(output));
    for (std::string line; std::getline(lines, line);) {
      const Value entry = platform::json::parse(line);
      const Dictionary* payload = entry["payload"].dictionary();
      received->push_back({payload ? *payload : Dictionary(), entry["type"].integerValue()});
    }
  } else {
    std::cout << "The launch failed; its output:\n" << fileContents(log) << std::endl;
  }
  std::filesystem::remove_all(folder);
  return received;
}

}  // namespace paytest
