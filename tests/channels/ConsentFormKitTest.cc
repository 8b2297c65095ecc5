/*
 * Drives the consent kit through its two steps, an info update and then a form, and checks the
 * resulting status, the errors and the recorded form calls. Device settings script what the update
 * finds and how the form is answered, so each test writes its settings before the call that reads
 * them. The kit answers through completions on another thread; a helper turns each of them into a
 * returned value while the main loop keeps running. Consent state lives partly in the shared
 * object and partly on the device, and the tests use different resets to tell the two apart.
 */
#include "kits/ConsentForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kits/ConsentInformation.h"
#include "kits/KitRecorder.h"
#include "platform/device/Device.h"
#include "platform/task/Queues.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Pump.h"
#include "tests/support/TestDevice.h"

namespace kits {
namespace {

using platform::Dictionary;
using platform::Value;

constexpr double kWait = 5;  // real seconds, a bound only

// What a completion delivered, together with the thread it ran on; the last test compares those
// threads.
struct Answer {
  std::optional<KitError> error;
  std::thread::id thread;
};

// Turns a call with a completion into a blocking one. The completion fills locals of this function
// by reference and sets the flag last, under the mutex, so that the answer is complete once the
// flag is seen.
template <typename Start>
Answer await(Start start) {
  // A shown form goes through the main loop: pumped here, as the app's main thread runs it.
  std::mutex mutex;
  bool done = false;
  Answer answer;
  start([&](const std::optional<KitError>& error) {
    std::lock_guard lock(mutex);
    answer = {error, std::this_thread::get_id()};
    done = true;
  });
  EXPECT_TRUE(pumpUntil(
      [&] {
        // Locked anew for each poll and released in between; holding the mutex across the wait
        // would keep the completion from ever storing its answer.
        std::lock_guard lock(mutex);
        return done;
      },
      kWait));
  std::lock_guard lock(mutex);
  return answer;
}

class ConsentFormKitTest : public ::testing::Test {
 protected:
  ConsentFormKitTest() { resetProcessSingletons(); }
  ~ConsentFormKitTest() override { resetProcessSingletons(); }

  void setSetting(std::string key, Value value) {
    testDevice_.device().setSettingForTesting(std::move(key), std::move(value));
  }
  Answer update(ConsentDebugGeography geography = ConsentDebugGeography::kDisabled) {
    ConsentRequestParameters parameters;
    parameters.debugSettings.geography = geography;
    return await([&](ConsentInformation::Completion c) {
      consent_.requestInfoUpdate(parameters, std::move(c));
    });
  }
  Answer loadAndPresent(std::shared_ptr<platform::ViewController> viewController) {
    return await([&](ConsentInformation::Completion c) {
      ConsentForm::loadAndPresentIfRequired(std::move(viewController), std::move(c));
    });
  }
  Answer loadAndPresent() { return loadAndPresent(viewController_); }
  Answer presentPrivacyOptions(std::shared_ptr<platform::ViewController> viewController) {
    return await([&](ConsentInformation::Completion c) {
      ConsentForm::presentPrivacyOptionsForm(std::move(viewController), std::move(c));
    });
  }
  Answer presentPrivacyOptions() { return presentPrivacyOptions(viewController_); }
  // Whether each form call so far showed its form, oldest first.
  static std::vector<bool> shown(std::string_view call) {
    // The list also holds calls that were refused or had nothing to show, as false. Its length is
    // therefore the number of calls, not of forms.
    std::vector<bool> out;
    for (const Dictionary& record : KitRecorder::read("consent-form", call)) {
      out.push_back(record["presented"].boolValue());
    }
    return out;
  }

  TestDevice testDevice_;
  // Bound before the constructor's body resets the singletons and used afterwards, so the reset
  // has to leave this object in place.
  ConsentInformation& consent_ = ConsentInformation::shared();
  std::shared_ptr<platform::ViewController> viewController_ =
      std::make_shared<platform::ViewController>();
};

// One row of the flow table: what the device and the debug settings say, then what must hold after
// the update and whether the form appears.
struct FlowCase {
  const char* name;
  Value required;         // "consentRequired", absent for the default
  Value privacyRequired;  // "consentPrivacyOptionsRequired", absent for the default
  ConsentDebugGeography geography;
  ConsentStatus afterUpdate;
  PrivacyOptionsRequirementStatus privacyOptions;
  bool formShown;
};

TEST_F(ConsentFormKitTest, TheUpdateDecidesWhetherTheFormIsShown) {
  using C = ConsentStatus;
  using P = PrivacyOptionsRequirementStatus;
  using G = ConsentDebugGeography;
  // The debug geography outranks the consent setting in both directions: EEA with false still
  // requires consent, and not EEA with true does not. The privacy options follow the consent
  // requirement unless their own setting is given; with consent required and that setting false,
  // the form is shown but the options stay not required.
  const FlowCase cases[] = {
      {"default", Value(), Value(), G::kDisabled, C::kNotRequired, P::kNotRequired, false},
      {"required", true, Value(), G::kDisabled, C::kRequired, P::kRequired, true},
      {"required, no privacy options", true, false, G::kDisabled, C::kRequired, P::kNotRequired,
       true},
      {"privacy options only", false, true, G::kDisabled, C::kNotRequired, P::kRequired, false},
      {"debug geography EEA", false, Value(), G::kEea, C::kRequired, P::kRequired, true},
      {"debug geography not EEA", true, Value(), G::kNotEea, C::kNotRequired, P::kNotRequired,
       false},
  };
  int index = 0;
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh device each, inside the test's own folder: nothing kept from the case before.
    platform::Device& device =
        platform::Device::open(testDevice_.deviceFolder() + "/cases/" + std::to_string(index++));
    // This alone would not separate the cases, because obtained consent survives it on the device;
    // hence the fresh device as well.
    consent_.resetForTesting();
    device.setSettingForTesting("consentRequired", c.required);
    device.setSettingForTesting("consentPrivacyOptionsRequired", c.privacyRequired);

    EXPECT_EQ(update(c.geography).error, std::nullopt);
    EXPECT_EQ(consent_.consentStatus(), c.afterUpdate);
    EXPECT_EQ(consent_.privacyOptionsRequirementStatus(), c.privacyOptions);
    // After the update ads may be requested only where no consent is needed. A required consent
    // blocks them until the form has been answered, as the last check of the loop shows.
    EXPECT_EQ(consent_.canRequestAds(), c.afterUpdate == C::kNotRequired);

    EXPECT_EQ(loadAndPresent().error, std::nullopt);
    // Exactly one entry in every round: the calls of earlier cases must not be visible any more.
    EXPECT_EQ(shown("loadAndPresentIfRequired"), std::vector<bool>{c.formShown});
    // A shown form moves the status to obtained, while a call with nothing to show succeeds and
    // leaves the status as the update set it.
    EXPECT_EQ(consent_.consentStatus(), c.formShown ? C::kObtained : c.afterUpdate);
    EXPECT_TRUE(consent_.canRequestAds());
  }
}

TEST_F(ConsentFormKitTest, BeforeAnyUpdateNothingIsKnownAndTheFormRefuses) {
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kUnknown);
  EXPECT_EQ(consent_.privacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::kUnknown);
  EXPECT_FALSE(consent_.canRequestAds());
  // Both kinds of form must refuse with an error instead of quietly doing nothing, since without
  // an update it is not known whether one is required.
  for (Answer answer : {loadAndPresent(), presentPrivacyOptions()}) {
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(answer.error->domain, ConsentInformation::kErrorDomain);
    EXPECT_EQ(answer.error->code, ConsentInformation::kErrorInvalidOperation);
  }
}

TEST_F(ConsentFormKitTest, GivenConsentHoldsForTheNextRunUntilReset) {
  setSetting("consentRequired", true);
  update();
  loadAndPresent();
  consent_.resetForTesting();  // a restart

  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kObtained);
  EXPECT_TRUE(consent_.canRequestAds());
  // The setting still says that consent is required, but a new update must not push an obtained
  // consent back to required.
  update();
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kObtained);
  loadAndPresent();
  // The second call finds the consent already given, so it ends without showing the form again.
  EXPECT_EQ(shown("loadAndPresentIfRequired"), (std::vector<bool>{true, false}));

  // Unlike the restart above, this also forgets the consent kept on the device: the status falls
  // to unknown, and the next update asks for consent again.
  consent_.reset();
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kUnknown);
  update();
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kRequired);
}

TEST_F(ConsentFormKitTest, ThePrivacyOptionsFormShowsOnlyWhileRequired) {
  setSetting("consentRequired", true);
  update();
  loadAndPresent();
  // Obtained consent does not close this form: it lets the player revisit the choice, and the
  // status stays obtained.
  EXPECT_EQ(presentPrivacyOptions().error, std::nullopt);
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kObtained);

  setSetting("consentPrivacyOptionsRequired", false);
  // The changed setting takes effect through an update, so this call must come before the form is
  // tried again.
  update();
  Answer refused = presentPrivacyOptions();
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->code, ConsentInformation::kErrorInvalidOperation);
  EXPECT_EQ(shown("presentPrivacyOptionsForm"), (std::vector<bool>{true, false}));
}

TEST_F(ConsentFormKitTest, ScriptedErrorsReachTheCompletionAndChangeNothing) {
  setSetting("consentRequired", true);
  setSetting("consentInfoUpdateError", Dictionary{{"code", 2}, {"message", "offline"}});
  Answer failed = update();
  ASSERT_TRUE(failed.error.has_value());
  EXPECT_EQ(*failed.error, (KitError{"consent", 2, "offline"}));
  EXPECT_EQ(failed.error->description(), "Error Domain=consent Code=2 \"offline\"");
  // A failed update leaves the status unknown rather than taking over the scripted requirement.
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kUnknown);
  EXPECT_EQ(consent_.privacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::kUnknown);

  // Clears the first error; otherwise the next update would fail too and the form's own error
  // would never be reached.
  setSetting("consentInfoUpdateError", Value());
  setSetting("consentFormError", Dictionary{{"code", 1}, {"message", "no form"}});
  update();
  // With a failing form the status stays required, so consent is not counted as given just because
  // the form was asked for.
  EXPECT_EQ(loadAndPresent().error, (KitError{"consent", 1, "no form"}));
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kRequired);

  // Scripted without a message, which must come out as an empty text in the error.
  setSetting("consentPrivacyOptionsFormError", Dictionary{{"code", 5}});
  EXPECT_EQ(presentPrivacyOptions().error, (KitError{"consent", 5, ""}));
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kRequired);
}

// The presentations over `from` recorded since `before`, as "form" names.
std::vector<std::string> formsShownOver(const platform::ViewController& from, size_t before) {
  std::vector<std::string> forms;
  const std::vector<platform::ApplicationRecord> records = platform::Application::shared().records();
  // Starting at the earlier count skips presentations that were recorded before the test's own
  // calls.
  for (size_t i = before; i < records.size(); ++i) {
    if (records[i].kind == platform::kRecordPresent && records[i].details["from"] == Value(from.description())) {
      forms.push_back(records[i].details["form"].textOr());
    }
  }
  return forms;
}

TEST_F(ConsentFormKitTest, AShownFormGoesOverTheViewControllerAndKeepsThePlayersAnswer) {
  const size_t before = platform::Application::shared().records().size();
  setSetting("consentRequired", true);
  setSetting("consentFormAnswer", "doNotConsent");
  update();
  EXPECT_EQ(loadAndPresent().error, std::nullopt);
  EXPECT_EQ(presentPrivacyOptions().error, std::nullopt);

  EXPECT_EQ(formsShownOver(*viewController_, before), (std::vector<std::string>{"consent", "privacyOptions"}));
  EXPECT_EQ(viewController_->presentedViewController(), nullptr);  // answered and gone
  // Declining is a choice too: consent is obtained, with the answer kept.
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kObtained);
  // The scripted answer applies to the consent form alone; the privacy options form below records
  // its own, "consent".
  EXPECT_EQ(KitRecorder::read("consent-form", "loadAndPresentIfRequired").back()["answer"], Value("doNotConsent"));
  EXPECT_EQ(KitRecorder::read("consent-form", "presentPrivacyOptionsForm").back()["answer"], Value("consent"));
}

TEST_F(ConsentFormKitTest, AViewControllerBusyWithAnotherScreenCannotShowTheForm) {
  setSetting("consentRequired", true);
  update();
  // Occupies the view controller with another screen, so the required form has no place to appear.
  // The call is refused, the status stays required and the record says false.
  viewController_->present(std::make_shared<platform::ViewController>(), false);
  const Answer refused = loadAndPresent();
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->code, ConsentInformation::kErrorInvalidOperation);
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kRequired);
  EXPECT_EQ(shown("loadAndPresentIfRequired"), std::vector<bool>{false});
}

TEST_F(ConsentFormKitTest, AFormThatMustShowNeedsAViewController) {
  update();  // not required: nothing to show, no view controller needed
  EXPECT_EQ(loadAndPresent(nullptr).error, std::nullopt);

  // The same null view controller is an error from here on, because now there is a form to show.
  setSetting("consentRequired", true);
  update();
  Answer refused = loadAndPresent(nullptr);
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->code, ConsentInformation::kErrorInvalidOperation);
  EXPECT_EQ(consent_.consentStatus(), ConsentStatus::kRequired);
  EXPECT_EQ(presentPrivacyOptions(nullptr).error->code, ConsentInformation::kErrorInvalidOperation);
}

TEST_F(ConsentFormKitTest, EveryCompletionRunsOnTheKitsOwnThread) {
  setSetting("consentRequired", true);
  // The order matters: a braced list is evaluated from left to right, so the update is finished
  // before the consent form, and that before the privacy options form.
  std::vector<std::thread::id> threads{update().thread, loadAndPresent().thread,
                                       presentPrivacyOptions().thread};
  for (std::thread::id thread : threads) {
    // The test thread pumps the main loop, so a completion run from that loop would carry this
    // thread's id and fail here.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(thread, threads.front());
  }
}

}  // namespace
}  // namespace kits
