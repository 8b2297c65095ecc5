/*
 * Checks the game-script parser, the JSON reader and writer, the inbox that waits look into, and
 * the filling in of references to earlier results. Script tests pass text to parseGameScript() and
 * get either a list of steps or an error with the number of the offending line. Many JSON checks
 * compare written text, which is stricter than comparing values because it also covers member
 * order and the spelling of numbers.
 */
#include "runtime/GameScript.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "runtime/GameInbox.h"
#include "runtime/JsonValue.h"
#include "runtime/ScriptReference.h"

namespace {

using runtime::GameScript;
using runtime::GameScriptError;
using runtime::GameScriptStep;
using runtime::JsonValue;

// A script that fails to parse is recorded as a test failure and comes back empty. The test goes
// on after that, so a caller must assert the size before it indexes the steps.
GameScript parsed(const std::string& text) {
  auto script = runtime::parseGameScript(text);
  if (const auto* error = std::get_if<GameScriptError>(&script)) {
    ADD_FAILURE() << error->message();
    return {};
  }
  return std::get<GameScript>(script);
}

TEST(GameScriptTest, ReadsEveryStepKindAndSkipsBlankAndCommentLines) {
  const GameScript script = parsed(
      "# a demo\n"
      "\n"
      "{\"call\": \"f_login\", \"params\": {\"type\": \"1\"}}\n"
      "   \t\n"
      "{\"callAtOnce\": \"f_getDeviceIP\"}\r\n"
      "{\"waitFor\": 1000, \"timeout\": 2.5}\n"
      "{\"waitFor\": 3101}\n"
      "{\"wait\": 0.25}\n"
      "{\"event\": \"openURL\", \"url\": \"fb123://x\"}\n"
      "{\"event\": \"terminate\"}");
  ASSERT_EQ(script.size(), 7u);
  EXPECT_EQ(script[0].kind, GameScriptStep::Kind::kCall);
  EXPECT_EQ(script[0].line, 3);
  EXPECT_EQ(script[0].name, "f_login");
  EXPECT_EQ(runtime::writeJson(script[0].params), R"({"type":"1"})");
  EXPECT_EQ(script[1].kind, GameScriptStep::Kind::kCallAtOnce);
  EXPECT_EQ(script[1].line, 5);
  EXPECT_EQ(runtime::writeJson(script[1].params), "{}");  // no params: an empty dictionary
  EXPECT_EQ(script[2].kind, GameScriptStep::Kind::kWaitFor);
  EXPECT_EQ(script[2].type, 1000);
  EXPECT_DOUBLE_EQ(script[2].seconds, 2.5);
  EXPECT_DOUBLE_EQ(script[3].seconds, 30);  // the default time-out
  EXPECT_EQ(script[4].kind, GameScriptStep::Kind::kWait);
  EXPECT_DOUBLE_EQ(script[4].seconds, 0.25);
  EXPECT_EQ(script[5].kind, GameScriptStep::Kind::kEvent);
  EXPECT_EQ(script[5].name, "openURL");
  EXPECT_EQ(script[5].params.find("url")->text(), "fb123://x");
  // The last line has no newline and must still be read.
  EXPECT_EQ(script[6].name, "terminate");
}

TEST(GameScriptTest, WaitsUpToACenturyAreKept) {
  // 3.2e9 seconds is about 101 years. In nanoseconds that is 3.2e18, which fits a signed 64-bit
  // count (up to about 9.22e18), whereas the 9.3e9 refused in the malformed cases would not.
  const GameScript script = parsed("{\"wait\": 3.2e9}\n{\"waitFor\": 1000, \"timeout\": 3.2e9}\n");
  ASSERT_EQ(script.size(), 2u);
  EXPECT_DOUBLE_EQ(script[0].seconds, 3.2e9);
  EXPECT_DOUBLE_EQ(script[1].seconds, 3.2e9);
}

TEST(GameScriptTest, EmptyScriptHasNoSteps) {
  EXPECT_TRUE(parsed("").empty());
  EXPECT_TRUE(parsed("# nothing\n\n").empty());
}

TEST(GameScriptTest, MalformedLineIsNamedByItsNumber) {
  // The reason is matched as a part of the message, so the wording around it can change without
  // touching the table.
  struct Case {
    std::string line;
    std::string reason;  // part of the message
  };
  const Case cases[] = {
      {"{\"call\": \"f_login\"", "not JSON"},
      {"[1, 2]", "must be a JSON object"},
      {"{}", "needs one of"},
      {"{\"call\": 5}", "operation name text"},
      {"{\"call\": \"f_login\", \"params\": \"type=1\"}", "\"params\" must be an object"},
      {"{\"call\": \"f_login\", \"parms\": {}}", "unexpected member \"parms\""},
      {"{\"call\": \"a\", \"callAtOnce\": \"b\"}", "unexpected member \"callAtOnce\""},
      {"{\"waitFor\": \"1000\"}", "whole message type"},
      {"{\"waitFor\": 10.5}", "whole message type"},
      {"{\"waitFor\": 1000, \"timeout\": -1}", "\"timeout\""},
      {"{\"wait\": \"1\"}", "\"wait\" must be a number"},
      // Beyond what the clock can hold: would overflow and end at once.
      {"{\"wait\": 9.3e9}", "\"wait\" must be a number"},
      {"{\"wait\": 1e300}", "\"wait\" must be a number"},
      {"{\"waitFor\": 1000, \"timeout\": 9.3e9}", "\"timeout\""},
      {"{\"event\": \"shake\"}", "unknown event \"shake\""},
      {"{\"event\": \"openURL\"}", "needs a \"url\" text"},
      {"{\"event\": \"deviceToken\", \"hex\": \"abc\"}", "hexadecimal"},
      {"{\"event\": \"deviceToken\", \"hex\": \"zz\"}", "hexadecimal"},
      {"{\"event\": \"tapNotification\", \"id\": 3}", "needs a \"id\" text"},
      {"{\"event\": \"becomeActive\", \"url\": \"x\"}", "unexpected member \"url\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = "# header\n{\"wait\": 0}\n" + c.line + "\n{\"wait\": 0}\n";
    auto script = runtime::parseGameScript(text);
    ASSERT_TRUE(std::holds_alternative<GameScriptError>(script));
    const GameScriptError& error = std::get<GameScriptError>(script);
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.message().find("game script line 3: "), std::string::npos) << error.message();
    EXPECT_NE(error.message().find(c.reason), std::string::npos) << error.message();
  }
}

TEST(GameScriptTest, FirstMalformedLineWins) {
  auto script = runtime::parseGameScript("{\"wait\": 0}\n{\"wait\"}\n{\"bad\": 1}\n");
  ASSERT_TRUE(std::holds_alternative<GameScriptError>(script));
  EXPECT_EQ(std::get<GameScriptError>(script).line, 2);
}

TEST(JsonValueTest, RoundTripsWhatTheGamePasses) {
  const char* texts[] = {
      R"({"type":5,"name":"五","nested":{"a":[1,-2.5e3,true,false,null]},"json":"{\"k\":1}"})",
      R"([])",
      R"("\u00e9\ud83d\ude00")",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const auto value = runtime::parseJson(text);
    ASSERT_TRUE(value.has_value());
    const auto again = runtime::parseJson(runtime::writeJson(*value));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(runtime::writeJson(*again), runtime::writeJson(*value));
  }
  EXPECT_EQ(runtime::parseJson(R"("\u00e9\ud83d\ude00")")->text(), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(runtime::quoteJson("a\"b\\c\nd\x01"), R"("a\"b\\c\nd\u0001")");
}

TEST(JsonValueTest, BytesThatAreNoUtf8AreKeptAsTheyAre) {
  // The letter b after \xff is spelled \x62, since a plain b would be read as one more hex digit
  // of the escape before it.
  const struct {
    const char* text;
    const char* key;    // the one member's name
    const char* value;  // and its text
  } cases[] = {
      {"{\"f_\xff\x62\": \"\xfe\"}", "f_\xff\x62", "\xfe"},
      {"{\"k\": \"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80\"}", "k",
       "\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80"},  // overlong, surrogate, past U+10FFFF
      {"{\"k\": \"\xc3\"}", "k", "\xc3"},              // a sequence cut short
      {"{\"k\": \"\xf4\x8f\xbf\xbf\x80\"}", "k", "\xf4\x8f\xbf\xbf\x80"},
      {"{\"k\": \"\\udbff\\udfff\\u00e9\"}", "k", "\xf4\x8f\xbf\xbf\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = runtime::parseJson(c.text);
    ASSERT_TRUE(value.has_value());
    ASSERT_EQ(value->members().size(), 1u);
    EXPECT_EQ(value->members()[0].first, c.key);
    // The bytes must come back unchanged, without replacement characters. In the fourth case a
    // stray continuation byte follows U+10FFFF; in the fifth the escaped pair udbff, udfff yields
    // that same highest code point.
    EXPECT_EQ(value->members()[0].second.text(), c.value);
  }
  EXPECT_FALSE(runtime::parseJson("[1, \xff]").has_value());  // outside a string still no JSON
}

TEST(JsonValueTest, RefusesWhatIsNotJson) {
  // Among these are a leading zero, a point without digits after it, a high surrogate without its
  // partner, a second value after the first, and a raw newline inside a string.
  const char* texts[] = {"", "{", "{\"a\" 1}", "[1,]", "01", "1.", "-", "\"\\x\"", "\"\\ud800\"",
                         "tru", "{} {}", "\"a\nb\""};
  for (const char* text : texts) {
    std::string error;
    EXPECT_FALSE(runtime::parseJson(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // The brackets are balanced, so it is the nesting depth of 1000 that must cause the refusal.
  std::string deep(1000, '[');
  EXPECT_FALSE(runtime::parseJson(deep + std::string(1000, ']')).has_value());
}

TEST(JsonValueTest, KeepsNumberTextsAndEveryMemberButRefusesANumberBeyondADouble) {
  // The name a occurs twice: both members are written back, but find() gives the last one, -7.
  // Numbers keep their source text, so 1.50 keeps its zero and the 30-digit integer loses no
  // digits.
  const char* text = R"({"a":1.50,"b":1E2,"a":-7,"big":123456789012345678901234567890,"u":18446744073709551615})";
  const auto value = runtime::parseJson(text);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(runtime::writeJson(*value), text);
  EXPECT_EQ(value->find("a")->text(), "-7");

  std::string error;
  // The largest finite double is about 1.8e308, so 1e400 of either sign is out of range.
  EXPECT_FALSE(runtime::parseJson("[1, -1e400]", &error).has_value());
  EXPECT_NE(error.find("number beyond the range of a double"), std::string::npos) << error;
  // Here the number already fails in the JSON reader, so the message says "not JSON" and not that
  // "wait" must be a number.
  auto script = runtime::parseGameScript("{\"wait\": 1e400}\n");
  ASSERT_TRUE(std::holds_alternative<GameScriptError>(script));
  EXPECT_NE(std::get<GameScriptError>(script).message().find("not JSON (number beyond the range of a double"),
            std::string::npos)
      << std::get<GameScriptError>(script).message();
}

TEST(GameInboxTest, WaitForSeesMessagesSinceTheLastWaitOfThatType) {
  runtime::GameInbox inbox;
  inbox.received(1000, "");
  inbox.received(1000, "");
  inbox.received(3001, "");
  EXPECT_TRUE(inbox.take(1000));
  EXPECT_FALSE(inbox.take(1000));  // both were taken by the one wait
  // Taking type 1000 left the message of type 3001 in place; each type is taken separately.
  EXPECT_TRUE(inbox.take(3001));
  EXPECT_FALSE(inbox.take(4100));
  inbox.received(1000, "");
  EXPECT_TRUE(inbox.take(1000));
}


TEST(ScriptReferenceTest, FillsInEntriesOfEarlierResults) {
  runtime::GameInbox inbox;
  inbox.received(1000, R"({"account_token":"tok-1","n":7})");
  // A second result of the same type: references must use this later one, giving tok-2 and 8.
  inbox.received(1000, R"({"account_token":"tok-2","n":8})");
  const auto params = runtime::parseJson(
      R"({"type":"1","accountToken":"${1000.account_token}","n":"${1000.n}","missing":"${4105.push_id}",)"
      R"("noKey":"${1000.none}","plain":"${not a reference}","nested":{"x":"${1000.n}"}})");
  std::vector<std::string> unresolved;
  const JsonValue resolved = runtime::resolveReferences(*params, inbox, unresolved);
  // The number 8 is filled in as text. References that cannot be resolved become empty text, while
  // text that is not a reference stays as it is. Only the top level is filled in, so the nested x
  // keeps its placeholder.
  EXPECT_EQ(runtime::writeJson(resolved),
            R"({"type":"1","accountToken":"tok-2","n":"8","missing":"","noKey":"",)"
            R"("plain":"${not a reference}","nested":{"x":"${1000.n}"}})");
  // Lists the references that found no value, in the order of their members: one lacks a message
  // of its type, the other lacks the key in the message.
  EXPECT_EQ(unresolved, (std::vector<std::string>{"${4105.push_id}", "${1000.none}"}));
}

}  // namespace
