// The game-script reader of the runtime stand-in. The input is read as a script, which must be
// accepted or refused naming a line of it. Each call of an accepted script is resolved against
// earlier answers and turned into the argument the runtime hands the host, exactly as the player
// does: the runtime must read that argument back as it wrote it, and the host's JSON parser must
// read it as the same name and parameters whenever its texts are UTF-8.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/codec/Json.h"
#include "runtime/GameInbox.h"
#include "runtime/GameScript.h"
#include "runtime/JsonValue.h"
#include "runtime/ScriptReference.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using runtime::JsonValue;

bool allUtf8(const JsonValue& value) {
  switch (value.kind()) {
    case JsonValue::Kind::kString: return platform::isValidUtf8(value.text());
    case JsonValue::Kind::kArray: return std::all_of(value.items().begin(), value.items().end(), allUtf8);
    case JsonValue::Kind::kObject:
      return std::all_of(value.members().begin(), value.members().end(), [](const JsonValue::Member& member) {
        return platform::isValidUtf8(member.first) && allUtf8(member.second);
      });
    default: return true;
  }
}

// Whether the host's reading matches: a repeated member keeps its first place and its last value.
bool hostReadsAs(const JsonValue& sent, const platform::Value& read) {
  switch (sent.kind()) {
    case JsonValue::Kind::kNull: return read.isNull();
    case JsonValue::Kind::kBoolean: return read == platform::Value(sent.booleanValue());
    case JsonValue::Kind::kNumber: return read.isInteger() || read.isFloating();
    case JsonValue::Kind::kString: return read == platform::Value(sent.text());
    case JsonValue::Kind::kArray: {
      const platform::Array* items = read.array();
      if (items == nullptr || items->size() != sent.items().size()) return false;
      for (size_t i = 0; i < items->size(); ++i) {
        if (!hostReadsAs(sent.items()[i], (*items)[i])) return false;
      }
      return true;
    }
    case JsonValue::Kind::kObject: {
      const platform::Dictionary* members = read.dictionary();
      if (members == nullptr) return false;
      std::vector<std::string> order;
      for (const auto& [name, member] : sent.members()) {
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
      }
      if (order != members->keys()) return false;
      for (const std::string& name : order) {
        if (!hostReadsAs(*sent.find(name), members->get(name))) return false;
      }
      return true;
    }
  }
  return false;
}

// Answers a script may refer to ("${1000.account_token}" ...), of every JSON kind.
runtime::GameInbox& inbox() {
  static runtime::GameInbox* const answers = [] {
    auto* made = new runtime::GameInbox();
    made->received(1000, R"({"account_token":"token-1","uid":7,"flags":[1,"a"],"nested":{"k":null}})");
    made->received(4105, R"({"push_id":"p-\u00e9\ud83d\ude00","ok":true})");
    made->received(3002, "not json");
    return made;
  }();
  return *answers;
}

void checkCall(const runtime::GameScriptStep& step) {
  std::vector<std::string> unresolved;
  const JsonValue resolved = runtime::resolveReferences(step.params, inbox(), unresolved);
  fuzz::require(resolved.isObject(), "resolved parameters are no object");
  const std::string argument = "[" + runtime::quoteJson(step.name) + "," + runtime::writeJson(resolved) + "]";

  std::string error;
  const std::optional<JsonValue> reread = runtime::parseJson(argument, &error);
  fuzz::require(reread.has_value(), "the runtime cannot read its own argument",
                [&] { return argument + " / " + error; });
  fuzz::require(runtime::writeJson(*reread) == argument, "the runtime reads its argument back different",
                [&] { return argument; });

  const JsonValue sent = JsonValue::array({JsonValue::string(step.name), resolved});
  if (!allUtf8(sent)) return;
  std::string hostError;
  const platform::Value host = platform::json::parse(argument, &hostError);
  fuzz::require(hostReadsAs(sent, host), "the host reads the argument differently",
                [&] { return argument + " / " + hostError + " / " + host.describe(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  const auto parsed = runtime::parseGameScript(text);
  if (const auto* error = std::get_if<runtime::GameScriptError>(&parsed)) {
    fuzz::require(error->line >= 1 && error->line <= lines && !error->reason.empty(),
                  "a refusal that names no line of the script", [&] { return error->message(); });
    return 0;
  }
  int previous = 0;
  for (const runtime::GameScriptStep& step : std::get<runtime::GameScript>(parsed)) {
    fuzz::require(step.line > previous && step.line <= lines, "a step names no line after the last");
    previous = step.line;
    switch (step.kind) {
      case runtime::GameScriptStep::Kind::kCall:
      case runtime::GameScriptStep::Kind::kCallAtOnce: checkCall(step); break;
      case runtime::GameScriptStep::Kind::kWait:
      case runtime::GameScriptStep::Kind::kWaitFor:
        fuzz::require(step.seconds >= 0 && std::isfinite(step.seconds), "a wait of no finite time");
        break;
      case runtime::GameScriptStep::Kind::kEvent:
        fuzz::require(step.params.isObject() && !step.name.empty(), "an event without its line");
        break;
    }
  }
  return 0;
}
