#pragma once
// JSON text to and from Value. The writers are the project's own (the game message needs
// `"k" : v`); parsing goes through nlohmann::json.
// Thread-safety: stateless functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform::json {

// Compact UTF-8 JSON, no white space, "/" written as "\/". nullopt (with `error` set when
// given) for a value JSON cannot hold: absent, date, data, URL, record, a non-finite number,
// or text that is not valid UTF-8. Decimals are written as their exact text (refused beyond the
// range of a double, which no reader could hold).
std::optional<std::string> writeCompact(const Value& value, std::string* error = nullptr);

// The platform's pretty form: two blanks of indentation per level, " : " between key and value,
// one member per line, "/" written as "\/"; an empty dictionary is "{\n\n}", an empty array "[\n\n]".
std::optional<std::string> writePretty(const Value& value, std::string* error = nullptr);

// Any top-level value. Objects become dictionaries in text order, integers become integers,
// other numbers floating, true/false booleans, null the null value. Invalid text gives absent
// and, when given, the parser's error text in `error`.
Value parse(std::string_view text, std::string* error = nullptr);

}  // namespace platform::json
