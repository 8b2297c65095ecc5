// The screens the SDK presents, through the built app: each goes on top of the game's view
// controller in the runtime's window, and the device's settings play the player's side.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"
#include "tests/support/PublisherSim.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Ends right after the presenter's class name, so a search matches whichever instance of the
// game's controller did the presenting.
constexpr char kFromTheGame[] = "from=\"<UnityGameViewController: ";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<Value> ofType(const std::vector<Value>& messages, int64_t type) {
  std::vector<Value> found;
  for (const Value& message : messages) {
    if (message["type"].integerValue() == type) found.push_back(message);
  }
  return found;
}

// "result" is itself JSON held as text inside the message, so it needs a second parse before its
// fields can be read.
Value resultOf(const Value& message) { return platform::json::parse(message["result"].textOr()); }

// The calls a kit stand-in recorded in the device folder, parsed.
std::vector<Value> kitRecords(const SarvendelAppRun& app, const std::string& kit) {
  // Records come in the order of the file, so the last match is the newest. The file belongs to
  // the device folder, which a test that plays several scripts keeps using.
  std::vector<Value> records;
  for (const std::string& line : fileLines(app.deviceFolder() + "/kits/" + kit + ".jsonl")) {
    records.push_back(platform::json::parse(line));
  }
  return records;
}

// Nothing anywhere says a screen had nowhere to go.
void expectAViewControllerEverywhere(const SarvendelAppRun& app) {
  // These checks only rule out complaints and would pass on an empty log too, so callers show by
  // other checks that a screen did appear.
  const std::string log = app.sdkLog();
  EXPECT_FALSE(contains(log, "no view controller")) << log;
  EXPECT_FALSE(contains(log, "cannot present")) << log;
  EXPECT_FALSE(contains(log, "未找到可展示的页面")) << log;
}

// The parameter "json" is a JSON text inside the JSON of a script line, so each inner quote must
// reach the script as \" and is written \\\" in C++. The account id is inserted as it stands and
// must hold no quote or backslash.
std::string partnerCheck(const std::string& accountId) {
  const std::string json = "{\\\"accountId\\\":\\\"" + accountId +
                           "\\\",\\\"server_id\\\":\\\"7\\\",\\\"server_name\\\":\\\"Sarvendel 7\\\","
                           "\\\"character_id\\\":\\\"c-42\\\",\\\"character_name\\\":\\\"Eirin\\\"}";
  return "{\"call\": \"f_tavrinRealName\", \"params\": {\"json\": \"" + json + "\"}}\n";
}

// GoogleTest builds a new fixture for each test, so no test sees another's device or simulator.
// Inside one test, repeated play() calls share both, with the settings and partner profiles made
// so far.
class SarvendelPresentedScreensTest : public ::testing::Test {
 protected:
  std::vector<Value> play(const std::string& script) {
    const AppRunResult result = app_.play(app_.writeScript("screens.jsonl", script));
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only be used in a
    // function returning void. After a bad exit the messages are still returned and the caller's
    // checks run on them.
    EXPECT_EQ(result.status, 0) << result.err << app_.sdkLog();
    return app_.messages();
  }

  // Must be declared before app_, which takes its address: members are built in this order and
  // destroyed in reverse, so the simulator is there for the app's whole life.
  PublisherSim sim_{SarvendelAppRun::simOptions()};
  SarvendelAppRun app_{&sim_};
};

TEST_F(SarvendelPresentedScreensTest, PartnerPageShownOnTheGameClosedByItsScriptAndCheckedAgain) {
  // Plays the page's own script: 0.3 seconds in, it posts closeWindow to the "nativeProcess"
  // handler. The first check finds the profile incomplete and opens the page, the message closes
  // it, and the check that follows gives the game its 4301.
  app_.setDeviceSetting("webPageScript",
                        platform::Array{Dictionary{{"after", 0.3},
                                                   {"name", "nativeProcess"},
                                                   {"body", Dictionary{{"command", "closeWindow"}}}}});
  const std::vector<Value> messages = play(partnerCheck("acc-1") + "{\"waitFor\": 4301, \"timeout\": 20}\n");
  const std::vector<Value> answers = ofType(messages, 4301);
  // Exactly one, so the first check, which led to the page, must not also send the game an answer.
  ASSERT_EQ(answers.size(), 1u);
  // The re-check after the page: the profile is still incomplete, which is an answer.
  EXPECT_TRUE(answers[0]["success"].boolValue()) << answers[0].describe();
  const Value result = resultOf(answers[0]);
  // The types count as well as the values: "code" is the number 0, while "is_complete" is the text
  // "0".
  EXPECT_EQ(result["code"], Value(0));
  EXPECT_EQ(result["is_complete"], Value("0"));
  EXPECT_EQ(result["accountId"], Value("acc-1"));

  const std::string log = app_.sdkLog();
  EXPECT_TRUE(contains(log, "Application present: controller=\"<NavigationController: ")) << log;
  EXPECT_TRUE(contains(log, kFromTheGame)) << log;
  EXPECT_TRUE(contains(log, "Application dismiss")) << log;
  expectAViewControllerEverywhere(app_);

  // Once the partner has the profile complete, the check answers at once, without a page.
  ASSERT_TRUE(sim_.client().Post("/_sim/partner/profile", "{\"account_id\":\"acc-1\",\"is_complete\":\"1\"}",
                                 "application/json"));
  // The page script is still set on the device, but it has nothing to act on unless a page opens.
  const std::vector<Value> again = ofType(play(partnerCheck("acc-1") + "{\"waitFor\": 4301, \"timeout\": 20}\n"), 4301);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(again[0]["success"].boolValue());
  EXPECT_EQ(resultOf(again[0])["is_complete"], Value("1"));
  // The SDK log runs on across launches, so only the part after the first launch's text is
  // searched; the whole log would still show the first page. The log must not shrink between the
  // two reads, as substr throws when the start lies past the end.
  EXPECT_FALSE(contains(app_.sdkLog().substr(log.size()), "Application present"));
}

TEST_F(SarvendelPresentedScreensTest, PartnerPageStaysOpenUntilItsScriptClosesIt) {
  // No webPageScript is set, so nothing closes the page. The script therefore waits a fixed 1.5
  // seconds instead of for 4301, which is not expected to come.
  const pid_t child = app_.start(app_.writeScript("open.jsonl", partnerCheck("acc-2") + "{\"wait\": 1.5}\n"));
  const AppRunResult result = SarvendelAppRun::wait(child, 30);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(ofType(app_.messages(), 4301).empty());
  const std::string log = app_.sdkLog();
  // Shows that the page did open; without this, the missing dismiss below would prove nothing.
  EXPECT_TRUE(contains(log, kFromTheGame)) << log;
  EXPECT_FALSE(contains(log, "Application dismiss")) << log;
}

TEST_F(SarvendelPresentedScreensTest, ConsentFormShownOnTheGameAndPrivacyOptionsFormAnswered) {
  app_.setConfiguration("zq_channel_name", "eu");
  app_.setDeviceSetting("consentRequired", true);
  // The script waits for 4201 before it makes a call, so consent gathering has to start with the
  // launch itself. f_ump_show comes only after that and is answered with 4202.
  const std::vector<Value> messages = play(
      "{\"waitFor\": 4201, \"timeout\": 20}\n"
      "{\"call\": \"f_ump_show\"}\n"
      "{\"waitFor\": 4202, \"timeout\": 20}\n");
  const std::vector<Value> complete = ofType(messages, 4201);
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(resultOf(complete[0])["isPrivacy"], Value("1"));
  const std::vector<Value> privacy = ofType(messages, 4202);
  ASSERT_EQ(privacy.size(), 1u);
  EXPECT_TRUE(privacy[0]["success"].boolValue()) << privacy[0].describe();

  // Both start false, so a form whose call was never recorded fails the checks after the loop,
  // just as one recorded as not presented does.
  bool consentShown = false, optionsShown = false;
  for (const Value& record : kitRecords(app_, "consent-form")) {
    EXPECT_TRUE(record["error"].isAbsent()) << record.describe();
    if (record["call"] == Value("loadAndPresentIfRequired")) consentShown = record["presented"].boolValue();
    if (record["call"] == Value("presentPrivacyOptionsForm")) optionsShown = record["presented"].boolValue();
  }
  EXPECT_TRUE(consentShown);
  EXPECT_TRUE(optionsShown);
  // Consent gathering reported no error (SDK step 22001).
  const platform::Array reports = sim_.traces(PublisherSim::kStepReportPath);
  // The loop below would pass with no reports at all, so first make sure that some arrived.
  EXPECT_FALSE(reports.empty());
  for (const Value& report : reports) {
    EXPECT_NE(report["params"]["step"].describe(), "22001") << report.describe();
  }
  EXPECT_TRUE(contains(app_.sdkLog(), kFromTheGame));
  expectAViewControllerEverywhere(app_);
}

// The privacy-options form as the player and the kit answer it: 4202 success, or 80502.
TEST_F(SarvendelPresentedScreensTest, PrivacyOptionsFormAnswers) {
  app_.setConfiguration("zq_channel_name", "eu");
  app_.setDeviceSetting("consentRequired", true);
  // consentRequired stays true for every case, so 4201 still comes at each launch and only the
  // privacy-options form varies.
  const struct {
    const char* name;
    Value privacyOptionsRequired;
    Value formError;
    bool success;
    const char* answer;  // the kit's record of the form, "" when it did not show
  } cases[] = {
      {"shown and answered", true, Value(), true, "consent"},
      {"not required", false, Value(), false, ""},
      {"the form fails", true, Dictionary{{"code", 7}, {"message", "no form"}}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_.setDeviceSetting("consentPrivacyOptionsRequired", c.privacyOptionsRequired);
    // Set in every case, also with an absent value, so that no case depends on what an earlier one
    // left on the device.
    app_.setDeviceSetting("consentPrivacyOptionsFormError", c.formError);
    const std::vector<Value> answers = ofType(play("{\"waitFor\": 4201, \"timeout\": 20}\n"
                                                   "{\"call\": \"f_ump_show\"}\n"
                                                   "{\"waitFor\": 4202, \"timeout\": 20}\n"),
                                              4202);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["success"].boolValue(), c.success) << answers[0].describe();
    if (!c.success) {
      EXPECT_EQ(answers[0]["service_code"].describe(), "80502") << answers[0].describe();
    }
    const std::vector<Value> forms = kitRecords(app_, "consent-form");
    // Points into forms, which must stay alive and unchanged while it is used. Taking the last
    // match picks this launch's record over earlier ones: in the second case, the first case's
    // record would read "consent" where "" is expected.
    const Value* last = nullptr;
    for (const Value& record : forms) {
      if (record["call"] == Value("presentPrivacyOptionsForm")) last = &record;
    }
    // A record is required even when the form is not shown, so the SDK has to ask the kit in each
    // case, and the 80502 follows from the kit's refusal.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["answer"].textOr(), c.answer);
    expectAViewControllerEverywhere(app_);
  }
}

TEST_F(SarvendelPresentedScreensTest, SupportScreenShownOnTheGameAndALinkTapped) {
  app_.setConfiguration("aihelp_apiKey", "support-key");
  app_.setConfiguration("aihelp_domain", "sarvendel.aihelp.example");
  app_.setConfiguration("aihelp_appid", "sarvendel_app");
  // Plays the player's side: 0.2 seconds after the screen is up, this link is tapped. The same
  // address must come back to the game as specificUrl in 2002.
  app_.setDeviceSetting("supportLinkTap", Dictionary{{"url", "https://sarvendel.example/event"}, {"after", 0.2}});
  // The wait for 2000 keeps the show call from running before the support kit's start has been
  // answered.
  const std::vector<Value> messages = play(
      "{\"call\": \"f_AIHelp_init\"}\n"
      "{\"waitFor\": 2000, \"timeout\": 20}\n"
      "{\"call\": \"f_AIHelp_showRPA\", \"params\": {\"entranceId\": \"E001\", \"welcomeMessage\": \"hello\"}}\n"
      "{\"waitFor\": 2002, \"timeout\": 20}\n");
  const std::vector<Value> taps = ofType(messages, 2002);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(resultOf(taps[0])["specificUrl"], Value("https://sarvendel.example/event"));
  const std::string log = app_.sdkLog();
  EXPECT_TRUE(contains(log, "Application present: controller=\"<SupportViewController: ")) << log;
  EXPECT_TRUE(contains(log, kFromTheGame)) << log;
  expectAViewControllerEverywhere(app_);
}

TEST_F(SarvendelPresentedScreensTest, FacebookSignInStartsWithTheGamesViewController) {
  // Stands in for the player's sign-in at Facebook; the user id and token are what the kit hands
  // back.
  app_.setDeviceSetting("facebookLogin", Dictionary{{"userID", "fb-1001"}, {"accessToken", "fb-token"}});
  const std::vector<Value> logins = ofType(play("{\"call\": \"f_login\", \"params\": {\"type\": 2}}\n"
                                                "{\"waitFor\": 1000, \"timeout\": 20}\n"),
                                           1000);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0]["success"].boolValue()) << logins[0].describe();
  // The check inside the loop runs only for a logIn record, so this flag makes the test fail when
  // there is none.
  bool started = false;
  for (const Value& record : kitRecords(app_, "facebook")) {
    if (record["call"] == Value("logIn")) {
      started = true;
      // The kit records only that it was given a view controller, not which one; the search for
      // kFromTheGame in the log below shows that it was the game's.
      EXPECT_EQ(record["viewController"], Value(true)) << record.describe();
    }
  }
  EXPECT_TRUE(started);
  const std::string log = app_.sdkLog();
  EXPECT_TRUE(contains(log, "Application present: controller=\"<FacebookLoginViewController: ")) << log;
  EXPECT_TRUE(contains(log, kFromTheGame)) << log;
}

}  // namespace
