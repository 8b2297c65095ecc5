/*
 * Takes the Firebase channel from an unstarted process through its start to event reports,
 * checking both what the caller's blocks are told and which calls the kit client recorded. A start
 * needs GoogleService-Info.plist in the test device's bundle, so tests that want one to succeed
 * write the file first. Events are accepted only after such a start. The started state belongs to
 * the process and the tests count recorded calls from zero, so singletons are reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kits/FirebaseApp.h"
#include "kits/KitRecorder.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Which block answered, and with what.
struct Answer {
  // Counted by both blocks, so a value of 1 means that exactly one of them answered, and just
  // once.
  int calls = 0;
  bool success = false;
  // Set by the failure block alone; it stays 0 after a success, and EventsAfterTheStart checks for
  // that.
  int64_t code = 0;
  std::string text;

  // The block keeps a pointer to this Answer, so the Answer has to stay alive and in place until
  // the block has run.
  ZQSDK_Firebase_Processor::SucBlock sucBlock() {
    return [this](const std::string& message) {
      ++calls;
      success = true;
      text = message;
    };
  }
  ZQSDK_Firebase_Processor::FailBlock failBlock() {
    return [this](int64_t failureCode, const std::string& message) {
      ++calls;
      code = failureCode;
      text = message;
    };
  }
};

class FirebaseProcessorTest : public TestDeviceFixture {
 protected:
  // Reset on both sides: before, so that the test meets a channel that has not started; after, so
  // that a started one is not left to the next test in the process.
  FirebaseProcessorTest() { resetProcessSingletons(); }
  ~FirebaseProcessorTest() override { resetProcessSingletons(); }

  void installServicePropertyList() const {
    testDevice.writeBundlePlist("GoogleService-Info.plist",
                                Dictionary{{"GOOGLE_APP_ID", "1:100:ios:abc"}});
  }

  // The blocks point at the local answer, so this helper suits only calls that answer before they
  // return.
  static Answer start() {
    Answer answer;
    ZQSDK_Firebase_Processor::initFirebaseSDK(answer.sucBlock(), answer.failBlock());
    return answer;
  }

  static Answer report(const std::string& event, const Value& parameters) {
    Answer answer;
    ZQSDK_Firebase_Processor::eventReport_customEvent(event, parameters, answer.sucBlock(),
                                                      answer.failBlock());
    return answer;
  }
};

TEST_F(FirebaseProcessorTest, WithoutTheServicePropertyListNothingStarts) {
  // The second attempt must fail exactly like the first, which shows that a failed start is not
  // remembered as a start.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Answer started = start();
    EXPECT_EQ(started.calls, 1);
    EXPECT_FALSE(started.success);
    EXPECT_EQ(started.code, 700001);
    EXPECT_EQ(started.text, "GoogleService-Info配置信息丢失，请检查是否有集成到项目中");
  }
  Answer event = report("level_up", Dictionary{{"level", 3}});
  EXPECT_EQ(event.calls, 1);
  // An event before the start has its own code, 700002, apart from the 700004 given for events
  // that fail after it.
  EXPECT_EQ(event.code, 700002);
  EXPECT_EQ(event.text, "firebase未初始化");

  EXPECT_FALSE(ZQSDK_Firebase_Processor::firebaseInitStatus());
  EXPECT_FALSE(kits::FirebaseApp::shared().isConfigured());
  // An empty record shows that neither the failed starts nor the event reached the client.
  EXPECT_TRUE(kits::KitRecorder::read("firebase").empty());
}

TEST_F(FirebaseProcessorTest, TheFirstStartConfiguresTheClientOnce) {
  installServicePropertyList();

  Answer first = start();
  EXPECT_TRUE(first.success);
  EXPECT_EQ(first.text, "初始化成功");
  // A repeated start counts as a success but says so with a different text, and the record below
  // shows no second configure call.
  Answer second = start();
  EXPECT_TRUE(second.success);
  EXPECT_EQ(second.text, "已初始化完成");

  kits::FirebaseApp& client = kits::FirebaseApp::shared();
  EXPECT_TRUE(ZQSDK_Firebase_Processor::firebaseInitStatus());
  EXPECT_TRUE(client.isConfigured());
  EXPECT_TRUE(client.isCrashCollectionEnabled());
  EXPECT_EQ(client.options()["GOOGLE_APP_ID"], Value("1:100:ios:abc"));
  EXPECT_EQ(kits::KitRecorder::read("firebase", "configure").size(), 1u);
  std::vector<Dictionary> all = kits::KitRecorder::read("firebase");
  // Two calls in all, one of them configure and the first the crash collection switch: so the
  // switch is set before the client is configured.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["call"], Value("setCrashCollectionEnabled"));
  EXPECT_EQ(all[0]["enabled"], Value(true));
}

TEST_F(FirebaseProcessorTest, StartsRacingOnSeveralThreadsConfigureOnce) {
  installServicePropertyList();
  // Sized once and never grown, so the references taken by the threads stay valid. Each thread
  // writes to its own element, and the results are read only after every join.
  std::vector<Answer> answers(8);
  std::vector<std::thread> threads;
  for (Answer& answer : answers) {
    threads.emplace_back([&answer] {
      ZQSDK_Firebase_Processor::initFirebaseSDK(answer.sucBlock(), answer.failBlock());
    });
  }
  for (std::thread& thread : threads) thread.join();

  int startedNow = 0;
  for (const Answer& answer : answers) {
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.success);
    if (answer.text == "初始化成功") ++startedNow;
  }
  // One thread gets the text of a first start; the other seven also succeed, but with a different
  // text.
  EXPECT_EQ(startedNow, 1);
  EXPECT_EQ(kits::KitRecorder::read("firebase", "configure").size(), 1u);
}

struct EventCase {
  const char* name;
  Value parameters;
  const char* scriptedFailure;  // nullptr: the client takes the event
  bool success;
  const char* text;
};

TEST_F(FirebaseProcessorTest, EventsAfterTheStart) {
  installServicePropertyList();
  ASSERT_TRUE(start().success);
  const EventCase cases[] = {
      {"dictionary", Dictionary{{"level", 3}, {"hero", "mage"}}, nullptr, true,
       "Firebase 自定义事件level_up上报成功"},
      {"empty dictionary", Dictionary{}, nullptr, true, "Firebase 自定义事件level_up上报成功"},
      {"no parameters", Value(), nullptr, false,
       "Firebase 自定义事件level_up上报失败,reason：数据格式有问题"},
      {"text", Value("{\"level\":3}"), nullptr, false,
       "Firebase 自定义事件level_up上报失败,reason：数据格式有问题"},
      {"list", Value(platform::Array{Value(1)}), nullptr, false,
       "Firebase 自定义事件level_up上报失败,reason：数据格式有问题"},
      {"refused by the client", Dictionary{{"level", 3}}, "parameter name too long", false,
       "Firebase 自定义事件level_up上报失败,reason：parameter name too long"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for every case, with an empty value when no failure is scripted, so that one case's
    // failure cannot carry over into the next.
    testDevice.device().setSettingForTesting(
        "firebaseEventFailure", c.scriptedFailure ? Value(c.scriptedFailure) : Value());
    // The record builds up over the cases, so each case is judged by how much it grows.
    const size_t before = kits::KitRecorder::read("firebase", "logEvent").size();

    Answer answer = report("level_up", c.parameters);

    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.success, c.success);
    // 700004 stands for both bad parameters and a refusal by the client; only the reason in the
    // text tells them apart.
    EXPECT_EQ(answer.code, c.success ? 0 : 700004);
    EXPECT_EQ(answer.text, c.text);
    std::vector<Dictionary> events = kits::KitRecorder::read("firebase", "logEvent");
    // Parameters that are not a dictionary are turned away before the client is called. A refused
    // event did reach the client, so it is recorded although the answer is a failure.
    const bool handedOn = c.parameters.isDictionary();
    ASSERT_EQ(events.size(), before + (handedOn ? 1 : 0));
    if (handedOn) {
      EXPECT_EQ(events.back()["event"], Value("level_up"));
      EXPECT_EQ(events.back()["parameters"], c.parameters);
    }
  }
}

TEST_F(FirebaseProcessorTest, MissingBlocksAreSkipped) {
  ZQSDK_Firebase_Processor::initFirebaseSDK({}, {});
  ZQSDK_Firebase_Processor::eventReport_customEvent("e", Dictionary{}, {}, {});
  installServicePropertyList();
  ZQSDK_Firebase_Processor::initFirebaseSDK({}, {});
  ZQSDK_Firebase_Processor::eventReport_customEvent("e", Dictionary{}, {}, {});
  ZQSDK_Firebase_Processor::eventReport_customEvent("e", Value(), {}, {});
  EXPECT_TRUE(ZQSDK_Firebase_Processor::firebaseInitStatus());
  // Of the three events sent, the first came before a successful start and the last had no
  // dictionary, so only the middle one is recorded.
  EXPECT_EQ(kits::KitRecorder::read("firebase", "logEvent").size(), 1u);
}

}  // namespace
