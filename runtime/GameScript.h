#pragma once
// The game script that the runtime stand-in plays in place of a game: JSON lines, one step a
// line; blank lines and lines starting with "#" are skipped.
//
//   {"call": NAME, "params": {...}}          the bridge's message entry
//   {"callAtOnce": NAME, "params": {...}}    the bridge's at-once entry (answer in the transcript)
//   {"waitFor": TYPE, "timeout": SECONDS}    go on once the game got a message of TYPE (default
//                                            time-out 30 s)
//   {"wait": SECONDS}                        let the app run that long
//   {"event": E, ...}                        a device event: "resignActive", "enterBackground",
//                                            "enterForeground", "becomeActive", "terminate",
//                                            "openURL" + "url", "deviceToken" + "hex",
//                                            "tapNotification" + "id"
//
// A text "${TYPE.KEY}" among the top-level params (or as an event's argument) stands for an
// entry of an earlier answer (ScriptReference.h); it is filled in when the step runs.
//
// Contract: parseGameScript() checks the whole script before anything runs. A line that is not
// one JSON object of exactly one of these shapes (a member of another name included, so that a
// typing error is caught) makes the script malformed, named by its 1-based line number.
// "params" is optional; without it the entry gets an empty dictionary (as a game passes it).
// Thread-safety: plain data and a stateless function.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/JsonValue.h"

namespace runtime {

struct GameScriptStep {
  enum class Kind { kCall, kCallAtOnce, kWaitFor, kWait, kEvent };

  Kind kind = Kind::kCall;
  int line = 0;
  std::string name;   // the operation (call, callAtOnce) or the event
  JsonValue params;   // call, callAtOnce: the parameters; event: the whole line object
  int64_t type = 0;   // waitFor
  double seconds = 0; // waitFor: the time-out; wait: the time to let pass
};

struct GameScriptError {
  int line = 0;
  std::string reason;
  // "game script line N: reason"
  std::string message() const;
};

using GameScript = std::vector<GameScriptStep>;

std::variant<GameScript, GameScriptError> parseGameScript(std::string_view text);

}  // namespace runtime
