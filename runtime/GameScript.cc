/*
 * Turns script text into a list of checked steps, or into the first error with its line number.
 * parseGameScript splits and counts the lines and parses each as JSON; parseStep then picks the
 * shape by its key member and validates the rest. The small readers report failure by their return
 * value, and parseStep turns that into a reason text. Nothing is run here, and one bad line
 * discards the whole script.
 */
#include "runtime/GameScript.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace runtime {
namespace {

constexpr double kDefaultTimeoutSeconds = 30;

constexpr std::array<std::string_view, 8> kEvents = {
    "resignActive", "enterBackground", "enterForeground", "becomeActive",
    "terminate",    "openURL",         "deviceToken",     "tapNotification"};

// The member an event needs besides "event"; "" for none.
std::string_view eventArgument(std::string_view event) {
  if (event == "openURL") return "url";
  if (event == "deviceToken") return "hex";
  if (event == "tapNotification") return "id";
  return "";
}

bool isHexText(const std::string& text) {
  // Two digits make one byte, so an odd count such as "abc" is refused, and so is an empty text.
  if (text.empty() || text.size() % 2 != 0) return false;
  for (const char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// The longest wait or time-out: half the steady clock's range (about 146 years), so that the
// clock's reading plus the wait still fits in it.
const double kLongestSeconds =
    std::chrono::duration<double>(std::chrono::steady_clock::duration::max()).count() / 2;

// A non-negative number of seconds up to kLongestSeconds.
bool readSeconds(const JsonValue& value, double& seconds) {
  if (!value.isNumber()) return false;
  // A number too large for a double, such as 1e400, becomes infinity here and then fails the upper
  // bound.
  seconds = std::strtod(value.text().c_str(), nullptr);
  return seconds >= 0 && seconds <= kLongestSeconds;
}

bool readType(const JsonValue& value, int64_t& type) {
  if (!value.isNumber()) return false;
  const std::string& text = value.text();
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
  // The whole text must be consumed: "12" passes, while "1.5" and "1e3" stop early at the point or
  // the letter and are refused. A value outside int64_t sets the error instead.
  return error == std::errc() && end == text.data() + text.size();
}

// "" when every member of `object` is one of `allowed`; else the reason.
std::string checkMembers(const JsonValue& object, std::initializer_list<std::string_view> allowed) {
  for (const auto& [name, value] : object.members()) {
    bool known = false;
    for (const std::string_view candidate : allowed) known = known || name == candidate;
    if (!known) return "unexpected member \"" + name + "\"";
  }
  return "";
}

// The step of one line, or the reason it is malformed.
std::variant<GameScriptStep, std::string> parseStep(const JsonValue& line) {
  // Checked first because the lookups below treat the line as an object with members.
  if (!line.isObject()) return std::string("a step must be a JSON object");
  GameScriptStep step;
  std::string reason;
  // The branches test the keys in a fixed order, and the first one found decides the shape. A line
  // with two keys, such as "call" and "wait", enters the first branch and is then refused by
  // checkMembers as having an unexpected member.
  if (const JsonValue* call = line.find("call"); call != nullptr || line.find("callAtOnce") != nullptr) {
    const bool atOnce = call == nullptr;
    const char* key = atOnce ? "callAtOnce" : "call";
    const JsonValue& name = atOnce ? *line.find("callAtOnce") : *call;
    if (!name.isString()) return "\"" + std::string(key) + "\" must be an operation name text";
    reason = checkMembers(line, {key, "params"});
    if (!reason.empty()) return reason;
    const JsonValue* params = line.find("params");
    if (params != nullptr && !params->isObject()) return std::string("\"params\" must be an object");
    step.kind = atOnce ? GameScriptStep::Kind::kCallAtOnce : GameScriptStep::Kind::kCall;
    step.name = name.text();
    // Gives the step an empty object, so that the player can resolve and write the parameters
    // without a special case.
    step.params = params != nullptr ? *params : JsonValue::object({});
  } else if (const JsonValue* waitFor = line.find("waitFor")) {
    if (!readType(*waitFor, step.type)) return std::string("\"waitFor\" must be a whole message type");
    reason = checkMembers(line, {"waitFor", "timeout"});
    if (!reason.empty()) return reason;
    step.kind = GameScriptStep::Kind::kWaitFor;
    // Set before the optional "timeout" is read, which overwrites it: without that member the step
    // waits 30 seconds, with "timeout": 5 it waits 5.
    step.seconds = kDefaultTimeoutSeconds;
    if (const JsonValue* timeout = line.find("timeout"); timeout != nullptr && !readSeconds(*timeout, step.seconds)) {
      return std::string("\"timeout\" must be a number of seconds");
    }
  } else if (const JsonValue* wait = line.find("wait")) {
    if (!readSeconds(*wait, step.seconds)) return std::string("\"wait\" must be a number of seconds");
    reason = checkMembers(line, {"wait"});
    if (!reason.empty()) return reason;
    step.kind = GameScriptStep::Kind::kWait;
  } else if (const JsonValue* event = line.find("event")) {
    if (!event->isString()) return std::string("\"event\" must be an event name text");
    bool known = false;
    for (const std::string_view candidate : kEvents) known = known || event->text() == candidate;
    if (!known) return "unknown event \"" + event->text() + "\"";
    const std::string_view argument = eventArgument(event->text());
    // The one extra member allowed depends on the event: "openURL" may carry "url" but not "hex",
    // and "becomeActive" may carry nothing more.
    reason = argument.empty() ? checkMembers(line, {"event"}) : checkMembers(line, {"event", argument});
    if (!reason.empty()) return reason;
    if (!argument.empty()) {
      const JsonValue* value = line.find(argument);
      if (value == nullptr || !value->isString()) {
        return "event \"" + event->text() + "\" needs a \"" + std::string(argument) + "\" text";
      }
      // Checked on the text as written in the script, before any reference is filled in.
      if (argument == "hex" && !isHexText(value->text())) {
        return std::string("\"hex\" must be an even number of hexadecimal digits");
      }
    }
    step.kind = GameScriptStep::Kind::kEvent;
    step.name = event->text();
    // Keeps the whole line, "event" member included, since the argument's name differs from event
    // to event.
    step.params = line;
  } else {
    return std::string("a step needs one of \"call\", \"callAtOnce\", \"waitFor\", \"wait\", \"event\"");
  }
  return step;
}

std::string_view trimmed(std::string_view text) {
  // Stripping "\r" lets scripts with Windows line ends parse the same way.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string GameScriptError::message() const {
  return "game script line " + std::to_string(line) + ": " + reason;
}

std::variant<GameScript, GameScriptError> parseGameScript(std::string_view text) {
  GameScript script;
  int number = 0;
  size_t start = 0;
  // With "a\nb" the starts are 0 and 2; the last line has no newline, so end becomes 3 and start
  // 4, which ends the loop. A closing newline only yields one more empty line, which is skipped.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimmed(text.substr(start, end - start));
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++number;
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    std::string error;
    const std::optional<JsonValue> json = parseJson(line, &error);
    if (!json) return GameScriptError{number, "not JSON (" + error + ")"};
    std::variant<GameScriptStep, std::string> step = parseStep(*json);
    if (const std::string* reason = std::get_if<std::string>(&step)) return GameScriptError{number, *reason};
    GameScriptStep& parsed = std::get<GameScriptStep>(step);
    parsed.line = number;
    script.push_back(std::move(parsed));
  }
  return script;
}

}  // namespace runtime
