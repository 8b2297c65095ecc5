// The privacy-consent gate: the activation gate by channel, consent gathering three seconds
// after the first activation, its completion (attribution tracker, Firebase, the receiver), the
// privacy-options form and the requirement status.

#include "sdk/channels/ZQSDK_UMP_Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kits/AttributionTracker.h"
#include "kits/ConsentInformation.h"
#include "kits/FirebaseApp.h"
#include "kits/KitRecorder.h"
#include "platform/base/SystemLog.h"
#include "platform/task/MainLoop.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "sdk/channels/GoogleMobileAdsConsentManager.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "sdk/report/ZQAnalyticsBiz.h"
#include "tests/channels/PushTestSupport.h"
#include "tests/support/PublisherSim.h"
#include "tests/support/Pump.h"
#include "tests/support/ValuePrinter.h"

namespace pushtest {
namespace {

using platform::Dictionary;
using platform::Value;

// Follows the consent flow from app activation to the completion that starts the trackers and
// calls the receiver. The fixture's configuration fixes the channel, which decides whether an
// activation completes at once or schedules the gathering. Tests move a simulated clock past the
// delay and then pump the main loop until the receiver has been called. KitRecorder counts the
// calls that reached the consent kit, so a skipped step shows as a missing call. Some tests call
// the completion directly, which leaves out activation, delay and kit.
constexpr char kConsentKit[] = "consent-form";

Dictionary configurationWithChannel(const Value& channel) {
  Dictionary configuration{{"app_id", PublisherSim::kAppId},
                           {"app_secret", PublisherSim::kAppSecret},
                           {"sign_prefix", PublisherSim::kSignPrefix},
                           {"game_id", "g-7"},
                           {"AppsFlyerDevKey", "af-dev-key"},
                           {"AppsFlyerAppID", "id1234567"}};
  // An absent channel leaves the key out altogether, which is a different case from a blank value.
  if (!channel.isAbsent()) configuration.set("zq_channel_name", channel);
  return configuration;
}

size_t consentCalls(std::string_view call) { return kits::KitRecorder::read(kConsentKit, call).size(); }

// Consent-complete dictionaries as the receiver block got them, from whichever thread.
class Completions {
 public:
  ZQSDK_ReceiverBlock::Block block() {
    return [this](const Dictionary& message) {
      // Completions may arrive on several threads while a test reads the list.
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
    };
  }
  std::vector<Dictionary> messages() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so a test can look through it while more completions
    // come in.
    return messages_;
  }
  bool waitFor(size_t n) const {
    // Waits by running the main loop, because the consent form is shown there and a plain blocking
    // wait would stall it. It asks for at least n, so tests that forbid extra completions check
    // the size separately.
    return pumpUntil([&] { return messages().size() >= n; });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Dictionary> messages_;
};

class ZQSDK_UMP_ProcessorTest : public PushTest {
 protected:
  // The default channel is one that goes through the consent flow.
  explicit ZQSDK_UMP_ProcessorTest(const Value& channel = Value("gp"))
      : PushTest(configurationWithChannel(channel)) {
    // Firebase reads its settings from this file, and completion is expected to configure it.
    testDevice.writeBundlePlist("GoogleService-Info.plist",
                                Dictionary{{"GOOGLE_APP_ID", "1:123:ios:abc"}});
    // Gives the flow a controller from which the form can be presented.
    app.showWindow(std::make_shared<platform::ViewController>());
    processor().setO_UMPCompleteMsgBlock(completions.block());
  }

  ZQSDK_UMP_Processor& processor() { return ZQSDK_UMP_Processor::ShareInstance(); }
  static void activate() {
    platform::Application::shared().activate();
    // Resigning straight away makes the next call a new activation rather than a repeat of the
    // present state.
    platform::Application::shared().resignActive();
  }

  Completions completions;
};

TEST_F(ZQSDK_UMP_ProcessorTest, ConsentIsGatheredOnceThreeSecondsAfterTheFirstActivation) {
  activate();
  EXPECT_TRUE(processor().is_reqUMP());
  // Stops just short of the three seconds; the 0.1 added further down completes them.
  clock_.advance(2.9);
  EXPECT_EQ(consentCalls("requestInfoUpdate"), 0u);
  EXPECT_TRUE(completions.messages().empty());

  SdkLog log;
  // Neither this activation nor the later one may schedule a second gathering, whether the first
  // is still waiting or has finished.
  activate();  // before the task
  clock_.advance(0.1);
  ASSERT_TRUE(completions.waitFor(1));
  activate();  // after it
  // Leaves more than another full delay, so a gathering scheduled by mistake would have run before
  // the counts are checked.
  clock_.advance(10);
  EXPECT_TRUE(log.contains("UMP已经加载过了"));

  EXPECT_EQ(consentCalls("requestInfoUpdate"), 1u);
  EXPECT_EQ(completions.messages().size(), 1u);
  EXPECT_EQ(Value(completions.messages().front()), Value(Dictionary{{"isPrivacy", "0"}}));
}

TEST_F(ZQSDK_UMP_ProcessorTest, TheFormShowsOnlyWhereConsentIsRequiredAndNotGivenYet) {
  struct Case {
    const char* name;
    bool required;
    bool givenEarlier;
    bool presented;
    const char* isPrivacy;
  };
  // isPrivacy follows the requirement, not the form: with consent given earlier no form appears,
  // yet the value is still "1".
  const Case cases[] = {
      {"not required", false, false, false, "0"},
      {"required", true, false, true, "1"},
      {"given earlier", true, true, false, "1"},
  };
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each case keeps consent stored by one from deciding the next.
    platform::Device& device =
        platform::Device::open(testDevice.deviceFolder() + "/case-" + std::to_string(++folder));
    // Gathering happens once per process, so the state is reset for each case. The receiver is set
    // again after that.
    resetProcessState();
    processor().setO_UMPCompleteMsgBlock(completions.block());
    const size_t before = completions.messages().size();
    device.setSettingForTesting("consentRequired", c.required);
    if (c.givenEarlier) {
      // An earlier run: updated and answered the form.
      // The form is shown on the main loop, pumped here.
      std::atomic<bool> done = false;
      GoogleMobileAdsConsentManager::sharedInstance()
          .gatherConsentFromConsentPresentationViewController(
              std::make_shared<platform::ViewController>(),
              [&](const std::optional<kits::KitError>&) { done = true; });
      ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
      // Forgets what this process knows but not what the device has stored, so the flow below
      // behaves like a later run of the app.
      kits::ConsentInformation::shared().resetForTesting();
    }
    // Counted after the earlier run, so that the form shown there is not taken for this case's.
    const size_t presentedBefore = kits::KitRecorder::read(kConsentKit, "loadAndPresentIfRequired").size();
    activate();
    clock_.advance(3);
    ASSERT_TRUE(completions.waitFor(before + 1));
    EXPECT_EQ(Value(completions.messages().back()), Value(Dictionary{{"isPrivacy", c.isPrivacy}}));
    const std::vector<Dictionary> forms =
        kits::KitRecorder::read(kConsentKit, "loadAndPresentIfRequired");
    // The kit is asked in every case, even when nothing is to be shown. Whether a form appeared is
    // recorded in "presented".
    ASSERT_EQ(forms.size(), presentedBefore + 1);
    EXPECT_EQ(forms.back()["presented"], Value(c.presented));
    EXPECT_EQ(ZQSDK_UMP_Processor::isPrivacy(), std::string(c.isPrivacy) == "1");
  }
}

TEST_F(ZQSDK_UMP_ProcessorTest, CompletionStartsTheAttributionTrackerAndFirebase) {
  activate();
  clock_.advance(3);
  ASSERT_TRUE(completions.waitFor(1));
  kits::AttributionTracker& tracker = kits::AttributionTracker::shared();
  EXPECT_EQ(tracker.devKey(), "af-dev-key");
  EXPECT_EQ(tracker.appId(), "id1234567");
  // SDK logging is off in this test, and the tracker's debug mode goes with it.
  EXPECT_FALSE(tracker.isDebug());
  // The keys are in place when the receiver has been called, but the tracker's start finishes
  // later and has to be waited for.
  EXPECT_TRUE(pumpUntil([&] { return tracker.isStarted(); }));
  EXPECT_TRUE(ZQSDK_Firebase_Processor::firebaseInitStatus());
  EXPECT_TRUE(kits::FirebaseApp::shared().isConfigured());
}

TEST_F(ZQSDK_UMP_ProcessorTest, WithSdkLoggingTheTrackerIsDebuggedAndAStartFailureIsLogged) {
  setSetting("attributionStartError", Dictionary{{"code", 41}, {"message", "no network"}});
  SdkLog log;
  // Calling the completion directly needs no activation and no clock, and its receiver call has
  // been made by the time it returns.
  ZQSDK_UMP_Processor::consentGatheringComplete();
  EXPECT_TRUE(kits::AttributionTracker::shared().isDebug());
  EXPECT_TRUE(log.waitFor("Appsflyer onConversionDataFail:Error Domain=attribution Code=41 \"no network\""));
  EXPECT_FALSE(kits::AttributionTracker::shared().isStarted());
  // The tracker's failed start does not keep the receiver from being told.
  EXPECT_EQ(completions.messages().size(), 1u);
}

TEST_F(ZQSDK_UMP_ProcessorTest, WithoutAReceiverTheTrackersStillStart) {
  // An empty block stands for an app that never set a receiver; completion must skip it and still
  // start both trackers.
  processor().setO_UMPCompleteMsgBlock({});
  ZQSDK_UMP_Processor::consentGatheringComplete();
  EXPECT_TRUE(pumpUntil([] { return kits::AttributionTracker::shared().isStarted(); }));
  EXPECT_TRUE(ZQSDK_Firebase_Processor::firebaseInitStatus());
  EXPECT_TRUE(completions.messages().empty());
}

TEST_F(ZQSDK_UMP_ProcessorTest, ReplacingTheReceiverWhileCompletionsRunElsewhereLosesNone) {
  // The counters are atomic because the completions run on the global queue's threads while this
  // thread swaps the receiver.
  std::atomic<int> first{0};
  std::atomic<int> second{0};
  const ZQSDK_ReceiverBlock::Block blocks[] = {
      [&first](const Dictionary&) { ++first; },
      [&second](const Dictionary&) { ++second; },
  };
  processor().setO_UMPCompleteMsgBlock(blocks[0]);
  constexpr int kCompletions = 50;
  for (int i = 0; i < kCompletions; ++i) {
    platform::globalQueue().async([] { ZQSDK_UMP_Processor::consentGatheringComplete(); });
    // Alternates the two blocks, beginning with the second. Which of them a completion finds is
    // left to chance, so only the sum can be checked.
    processor().setO_UMPCompleteMsgBlock(blocks[(i + 1) % 2]);
  }
  // All 50 must be counted: a lower total would mean that a completion met the receiver in the
  // middle of a swap and lost its call.
  EXPECT_TRUE(pumpUntil([&] { return first + second == kCompletions; }));
}

TEST_F(ZQSDK_UMP_ProcessorTest, ThePrivacyOptionsFormAnswersWhereTheKitCallsBack) {
  struct Case {
    const char* name;
    bool privacyOptionsRequired;
    Value formError;  // absent: none scripted
    bool success;
    const char* text;
  };
  const Case cases[] = {
      {"required", true, Value(), true, "UMP展示成功"},
      {"not required", false, Value(), false,
       "UMP展示成果失败，Error Domain=consent Code=3 \"the privacy options form is not required\""},
      {"form error", true, Value(Dictionary{{"code", 9}, {"message", "no fill"}}), false,
       "UMP展示成果失败，Error Domain=consent Code=9 \"no fill\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kits::ConsentInformation::shared().resetForTesting();
    // The same setting also decides whether the kit requires the privacy options form.
    setSetting("consentRequired", c.privacyOptionsRequired);
    setSetting("consentPrivacyOptionsFormError", c.formError);
    platform::Semaphore updated(0);
    // The requirement is unknown until an update has run, so the form is asked for only after this
    // one has finished.
    kits::ConsentInformation::shared().requestInfoUpdate(
        {}, [&](const std::optional<kits::KitError>&) { updated.signal(); });
    ASSERT_TRUE(updated.wait(5));
    EXPECT_EQ(ZQSDK_UMP_Processor::isPrivacy(), c.privacyOptionsRequired);

    SdkLog log;
    Answers answers;
    ZQSDK_UMP_Processor::showUMPWithSuc(answers.sucBlock(), answers.failBlock());
    ASSERT_TRUE(answers.waitFor());
    const Answers::Answer answer = answers.only();
    EXPECT_EQ(answer.success, c.success);
    EXPECT_EQ(answer.text, c.text);
    // The answer comes on the thread where the kit calls back, not on the test's own, so a
    // receiver that touches the interface has to switch threads itself.
    EXPECT_NE(answer.thread, std::this_thread::get_id());
    if (!c.success) {
      // Both failures share this code. The kit's error, such as Code=3 or Code=9, survives only
      // inside the text.
      EXPECT_EQ(answer.code, 80502);
      EXPECT_TRUE(log.contains(std::string("showUMPWithSuc fail-->") + c.text));
    }
  }
}

TEST_F(ZQSDK_UMP_ProcessorTest, TheManagerReportsTheKitsAnswers) {
  GoogleMobileAdsConsentManager& manager = GoogleMobileAdsConsentManager::sharedInstance();
  // Before an update both questions are answered with no, which is the cautious reading of an
  // unknown state.
  EXPECT_FALSE(manager.canRequestAds());  // nothing known before an update
  EXPECT_FALSE(manager.isPrivacyOptionsRequired());
  setSetting("consentRequired", false);
  platform::Semaphore done(0);
  manager.gatherConsentFromConsentPresentationViewController(
      nullptr, [&](const std::optional<kits::KitError>& error) {
        EXPECT_FALSE(error.has_value());
        done.signal();
      });
  ASSERT_TRUE(done.wait(5));
  EXPECT_TRUE(manager.canRequestAds());
  EXPECT_FALSE(manager.isPrivacyOptionsRequired());
  // No debug settings are made.
  const std::vector<Dictionary> updates = kits::KitRecorder::read(kConsentKit, "requestInfoUpdate");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates.front()["debugGeography"], Value(0));
}

// The channel decides between completing at once and gathering consent.
struct ChannelCase {
  // Used as the suffix of the generated test's name, so it has to be unique and made of letters,
  // digits or underscores.
  const char* name;
  Value channel;  // absent: no key
  bool completesAtOnce;
};

class ZQSDK_UMP_ChannelTest : public ZQSDK_UMP_ProcessorTest,
                              public ::testing::WithParamInterface<ChannelCase> {
 protected:
  // The channel must be known before the base fixture writes the configuration. GetParam() is
  // static, so it can be used this early.
  ZQSDK_UMP_ChannelTest() : ZQSDK_UMP_ProcessorTest(GetParam().channel) {}
};

TEST_P(ZQSDK_UMP_ChannelTest, OnlyTheExactChannelVnSkipsTheConsentFlow) {
  if (GetParam().completesAtOnce) {
    // The once-only rule belongs to the consent flow; on this channel each activation completes
    // again.
    for (size_t n = 1; n <= 3; ++n) {
      activate();
      // Read without moving the clock or pumping the loop, so the receiver must have been called
      // inside activate().
      ASSERT_EQ(completions.messages().size(), n);  // during the activation, every time
      EXPECT_EQ(Value(completions.messages().back()), Value(Dictionary{{"isPrivacy", "0"}}));
    }
    // Goes well past the three-second delay, to show that no gathering was scheduled behind the
    // immediate completion.
    clock_.advance(10);
    EXPECT_FALSE(processor().is_reqUMP());
    EXPECT_EQ(consentCalls("requestInfoUpdate"), 0u);
    EXPECT_EQ(consentCalls("loadAndPresentIfRequired"), 0u);
    // Started again each time; Firebase only once.
    EXPECT_EQ(kits::KitRecorder::read("attribution", "start").size(), 3u);
    EXPECT_EQ(kits::KitRecorder::read("firebase", "configure").size(), 1u);
  } else {
    activate();
    EXPECT_TRUE(completions.messages().empty());
    // The activation only marks the gathering as requested; the completion follows after the
    // delay.
    EXPECT_TRUE(processor().is_reqUMP());
    clock_.advance(3);
    ASSERT_TRUE(completions.waitFor(1));
    EXPECT_EQ(consentCalls("requestInfoUpdate"), 1u);
  }
}

// The comparison is exact, with no trimming and no change of case: "VN" and " vn " take the
// consent flow just like a missing channel.
INSTANTIATE_TEST_SUITE_P(
    Channels, ZQSDK_UMP_ChannelTest,
    ::testing::Values(ChannelCase{"vn", Value("vn"), true},
                      ChannelCase{"upper", Value("VN"), false},
                      ChannelCase{"spaces", Value(" vn "), false},
                      ChannelCase{"missing", Value(), false},
                      ChannelCase{"blank", Value("  "), false},
                      ChannelCase{"other", Value("gp"), false}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

// A gathering error reaches the trace server as SDK step 22001.
class ZQSDK_UMP_ErrorTest : public ZQSDK_UMP_ProcessorTest {
 protected:
  // Directs step reports to the simulated server. Its member is constructed before this body runs,
  // so its address is already known.
  ZQSDK_UMP_ErrorTest() { ZQPhpHeartbeat::shareInstance().setO_traceUrl(sim.baseUrl()); }

  PublisherSim sim;
};

TEST_F(ZQSDK_UMP_ErrorTest, AnUpdateErrorSkipsTheFormButStillCompletesAndIsReported) {
  setSetting("consentRequired", true);
  setSetting("consentInfoUpdateError", Dictionary{{"code", 5}, {"message", "offline"}});
  // Capturing starts before the activation so that the line written during the flow is not missed.
  platform::ScopedSystemLogCapture systemLog;
  activate();
  clock_.advance(3);
  ASSERT_TRUE(completions.waitFor(1));
  // Nothing updated: the requirement is still unknown.
  EXPECT_EQ(Value(completions.messages().front()), Value(Dictionary{{"isPrivacy", "0"}}));
  // The failed update ends the gathering before the form step, although consent is set as
  // required.
  EXPECT_EQ(consentCalls("loadAndPresentIfRequired"), 0u);
  EXPECT_TRUE(pumpUntil([] { return kits::AttributionTracker::shared().isStarted(); }));

  // The same text goes to the trace report and to the system log, so both are compared with this
  // one string.
  const std::string text = "startUMP isPrivacy-->0,error-->Error Domain=consent Code=5 \"offline\"";
  ASSERT_TRUE(pumpUntil([&] { return !sim.stepReports(22001).empty(); }));
  EXPECT_EQ(sim.stepReports(22001).front()["extend"], Value(text));
  ASSERT_TRUE(pumpUntil([&] {
    const std::vector<std::string> lines = systemLog.lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }));
}

TEST_F(ZQSDK_UMP_ErrorTest, WithoutAnErrorNothingIsReportedButTheSystemLogHasTheLine) {
  platform::ScopedSystemLogCapture systemLog;
  activate();
  clock_.advance(3);
  ASSERT_TRUE(completions.waitFor(1));
  ASSERT_TRUE(pumpUntil([&] {
    const std::vector<std::string> lines = systemLog.lines();
    // A missing error is written as "(null)", and the line is logged on success too, unlike the
    // report.
    return std::find(lines.begin(), lines.end(), "startUMP isPrivacy-->0,error-->(null)") !=
           lines.end();
  }));
  // Absence cannot be waited for directly. This report of another step shows that reporting works
  // and gives the test something to wait for before it looks for 22001.
  ZQAnalyticsBiz::SDKAnalyticsReport(90009, Value());
  ASSERT_TRUE(pumpUntil([&] { return !sim.stepReports(90009).empty(); }));
  EXPECT_TRUE(sim.stepReports(22001).empty());
}

}  // namespace
}  // namespace pushtest
