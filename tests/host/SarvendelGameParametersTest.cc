// How the built app reads what the game passes: values without a number in them stop the
// operation, and arguments the game leaves out reach the outside services as left out.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Json.h"
#include "tests/host/SarvendelAppRun.h"
#include "tests/support/Files.h"

namespace {

using platform::Dictionary;
using platform::Value;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Keeps the transcript's order, so a test can pair the nth line with the nth "callAtOnce" of its
// script. A call the app refuses still leaves a line, with "" as its answer.
std::vector<std::string> atOnceLines(const SarvendelAppRun& app) {
  std::vector<std::string> lines;
  for (const std::string& line : app.transcript()) {
    if (line.starts_with("at-once ")) lines.push_back(line);
  }
  return lines;
}

// The records of one call in a kit's file on the app's device.
std::vector<Dictionary> kitRecords(const SarvendelAppRun& app, const std::string& kit, const std::string& call) {
  std::vector<Dictionary> records;
  for (const std::string& line : fileLines(app.deviceFolder() + "/kits/" + kit + ".jsonl")) {
    const Value record = platform::json::parse(line);
    // Records of other calls in the same file are skipped, so the size of the result counts this
    // one call only.
    if (record["call"] == Value(call)) records.push_back(*record.dictionary());
  }
  return records;
}

TEST(SarvendelGameParametersTest, AValueWithoutANumberStopsTheOperation) {
  SarvendelAppRun app(nullptr);
  const AppRunResult result = app.play(app.writeScript(
      "numbers.jsonl",
      "{\"call\": \"f_login\", \"params\": {\"type\": {\"a\": 1}}}\n"
      "{\"call\": \"f_login\", \"params\": {\"type\": [1]}}\n"
      "{\"call\": \"f_login\", \"params\": {\"type\": null}}\n"
      "{\"callAtOnce\": \"f_checkPermission\", \"params\": {\"type\": {\"a\": 1}}}\n"
      "{\"callAtOnce\": \"f_checkPermission\", \"params\": {\"type\": \"1\"}}\n"
      "{\"call\": \"f_faceBookPurchaseReport\", \"params\": {\"price\": {\"a\": 1}, \"currency\": \"EUR\"}}\n"
      "{\"call\": \"f_faceBookPurchaseReport\", \"params\": {\"price\": \"2.5\", \"currency\": \"USD\"}}\n"
      "{\"callAtOnce\": \"f_isTimeStampOut\", \"params\": {\"time\": {\"a\": 1}}}\n"
      "{\"wait\": 1}\n"));
  ASSERT_EQ(result.status, 0) << result.err << app.sdkLog();

  // No sign-in started: a guest login would have answered 1000 (a failure here, without servers).
  for (const Value& message : app.messages()) EXPECT_NE(message["type"].integerValue(), 1000) << message.describe();
  // The script has three "callAtOnce" lines, so there are three answers in that order: the refused
  // permission check, the accepted one, then the time check. The plain "call" lines add nothing
  // here.
  const std::vector<std::string> atOnce = atOnceLines(app);
  ASSERT_EQ(atOnce.size(), 3u);
  EXPECT_EQ(atOnce[0], "at-once f_checkPermission \"\"");
  // Whether the permission is granted doesn't matter; a real "1" or "0" shows that the text "1"
  // was read as a number, where the refused call above gave "".
  EXPECT_TRUE(atOnce[1] == "at-once f_checkPermission \"1\"" || atOnce[1] == "at-once f_checkPermission \"0\"")
      << atOnce[1];
  EXPECT_EQ(atOnce[2], "at-once f_isTimeStampOut \"1\"");  // its own guard: out of date

  // Only the second report reaches the kit. The first, whose price is {"a": 1}, stops before the
  // kit is called, and the text "2.5" of the second arrives as the number 2.5.
  const std::vector<Dictionary> purchases = kitRecords(app, "facebook", "logPurchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["amount"], Value(2.5));
  EXPECT_EQ(purchases[0]["currency"], Value("USD"));

  // Each refusal is the dispatcher's exception line, naming the operation.
  const std::string log = app.sdkLog();
  // f_isTimeStampOut is not in this list because its own guard answers "1" for it. The search
  // finds one line per operation and does not count the three f_login refusals; the check that no
  // 1000 arrived covers those.
  for (const char* operation : {"f_login:", "f_checkPermission:", "f_faceBookPurchaseReport:"}) {
    EXPECT_TRUE(contains(log, std::string("调用 achievePlatFormIOSWithMethodName异常-->") + operation)) << operation << log;
  }
  EXPECT_TRUE(contains(log, "\"type\" has no number value")) << log;
  EXPECT_TRUE(contains(log, "\"price\" has no number value")) << log;
}

TEST(SarvendelGameParametersTest, LeftOutTextsReachTheServicesLeftOut) {
  SarvendelAppRun app(nullptr);
  const AppRunResult result = app.play(app.writeScript(
      "absent.jsonl",
      "{\"call\": \"f_eventReport\", \"params\": {\"channel\": 7, \"json\": \"{\\\"level\\\":2}\"}}\n"
      "{\"call\": \"f_faceBookPurchaseReport\", \"params\": {\"price\": 1.5}}\n"
      "{\"call\": \"f_eventReport\", \"params\": {\"channel\": 7, \"eventKey\": \"\", \"json\": \"{}\"}}\n"
      "{\"wait\": 1}\n"));
  ASSERT_EQ(result.status, 0) << result.err << app.sdkLog();

  const std::vector<Dictionary> purchases = kitRecords(app, "facebook", "logPurchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["amount"], Value(1.5));
  // Tests for the key itself, since comparing with "" could not tell a currency left out from an
  // empty one.
  EXPECT_FALSE(purchases[0].contains("currency")) << Value(purchases[0]).describe();

  // The event without a key is logged without a name; an empty key the game did send stays "".
  for (const char* kit : {"facebook", "attribution"}) {
    // Each event on channel 7 is expected in both kits. The first and third script lines give
    // events[0] and events[1]; the purchase between them is recorded as logPurchase and so is not
    // counted here.
    const std::vector<Dictionary> events = kitRecords(app, kit, "logEvent");
    ASSERT_EQ(events.size(), 2u) << kit;
    EXPECT_FALSE(events[0].contains("event")) << kit << ": " << Value(events[0]).describe();
    EXPECT_EQ(events[1]["event"], Value("")) << kit;
  }
}

TEST(SarvendelGameParametersTest, ACallThatIsNoUtf8TextIsLoggedAndAnsweredAsUnknown) {
  SarvendelAppRun app(nullptr);
  // The bytes 0xff and 0xfe occur in no UTF-8 text. The letters "bad" after the first are written
  // as \x62\x61\x64 because a C++ hex escape takes every hex digit that follows it: "\xffbad"
  // would be read as one oversized escape.
  const AppRunResult result = app.play(app.writeScript(
      "bytes.jsonl",
      "{\"call\": \"f_\xff\x62\x61\x64\", \"params\": {}}\n"
      "{\"callAtOnce\": \"f_getCountry\", \"params\": {\"k\": \"\xfe\"}}\n"
      "{\"callAtOnce\": \"f_getCountry\", \"params\": {}}\n"));
  ASSERT_EQ(result.status, 0) << result.err << app.sdkLog();

  const std::vector<std::string> atOnce = atOnceLines(app);
  ASSERT_EQ(atOnce.size(), 2u);
  // Here the name is readable and only a parameter value is not, yet the whole call is refused. It
  // still gets an answer line, so a game waiting for the return value gets "".
  EXPECT_EQ(atOnce[0], "at-once f_getCountry \"\"");
  EXPECT_NE(atOnce[1], "at-once f_getCountry \"\"");  // a readable call still answers

  const std::string log = result.err + app.sdkLog();
  size_t count = 0;
  // Each search starts one past the last hit; starting at the hit itself would find it again
  // without end. The two unreadable calls give 2, and the readable third call must add none.
  for (size_t at = log.find("a game call that is not UTF-8 text cannot be read"); at != std::string::npos;
       at = log.find("a game call that is not UTF-8 text cannot be read", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << log;
  EXPECT_TRUE(contains(log, "ZQSDK_IOSPlugin Fail")) << log;
}

}  // namespace
