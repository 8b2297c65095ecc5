#pragma once
// References from a game script step to what the game received earlier, the way a game carries
// a value from one answer into its next call (the account token of a login, the id of a local
// notification): a text value "${TYPE.KEY}" stands for the KEY entry of the "result" of the last
// message of TYPE.
//
// Contract: resolveReferences() replaces every text value of the object's members (top level
// only; nested JSON texts are the game's data) that is a whole reference. An entry that is text
// gives its text, another kind its JSON; a missing message or entry gives "" and is named in
// `unresolved`.
// Thread-safety: stateless; the inbox is thread-safe.

#include <string>
#include <vector>

#include "runtime/GameInbox.h"
#include "runtime/JsonValue.h"

namespace runtime {

JsonValue resolveReferences(const JsonValue& object, GameInbox& inbox, std::vector<std::string>& unresolved);

}  // namespace runtime
