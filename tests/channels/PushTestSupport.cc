#include "tests/channels/PushTestSupport.h"

#include <memory>
#include <vector>

#include "kits/AttributionTracker.h"
#include "kits/ConsentInformation.h"
#include "kits/FirebaseApp.h"
#include "kits/PushService.h"
#include "platform/task/Queues.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/channels/ZQSDK_JGPush_Processor.h"
#include "sdk/channels/ZQSDK_Notification.h"
#include "sdk/channels/ZQSDK_UMP_Processor.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"

namespace pushtest {

SdkLog::SdkLog() { ZQSDKInfoModel::singleton().setCanlog(true); }

SdkLog::~SdkLog() { ZQSDKInfoModel::singleton().setCanlog(false); }

bool SdkLog::waitFor(const std::string& part) const {
  return pumpUntil([&] { return contains(part); });
}

std::function<void(const std::string&)> Answers::sucBlock() {
  return [this](const std::string& text) {
    add({true, 0, text, std::this_thread::get_id()});
  };
}

std::function<void(int64_t, const std::string&)> Answers::failBlock() {
  return [this](int64_t code, const std::string& text) {
    add({false, code, text, std::this_thread::get_id()});
  };
}

void Answers::add(Answer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

bool Answers::waitFor(size_t n) const {
  return pumpUntil([&] { return all().size() >= n; });
}

std::vector<Answers::Answer> Answers::all() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

Answers::Answer Answers::only() const {
  std::vector<Answer> answers = all();
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? Answer{} : answers.front();
}

void drain(platform::UserNotificationCenter& center) {
  auto done = std::make_shared<platform::Semaphore>(0);
  center.getPendingNotificationRequests(
      [done](const std::vector<platform::UserNotificationRequest>&) { done->signal(); });
  EXPECT_TRUE(done->wait(5));
}

PushTest::PushTest(const platform::Dictionary& configuration) {
  testDevice.writeSdkConfiguration(configuration);
  resetProcessState();
}

PushTest::~PushTest() { resetProcessState(); }

void PushTest::resetProcessState() { resetProcessSingletons(); }

}  // namespace pushtest
