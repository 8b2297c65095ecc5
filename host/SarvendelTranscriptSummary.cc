/*
 * Picks a format for each transcript line by its prefix: game messages are parsed as JSON and laid
 * out in columns, at-once answers are split at their first space, and the rest is returned
 * unchanged. Both formats share padded() for the columns and shortened() for long payloads. No
 * state passes from one line to the next.
 */
#include "host/SarvendelTranscriptSummary.h"

#include <map>

#include "platform/base/NoDestructor.h"
#include "platform/codec/Json.h"

namespace {

constexpr char kMessagePrefix[] = "CorvathSDK UnityLogMethod ";
constexpr char kAtOncePrefix[] = "at-once ";
// Counted in bytes, not characters, and without the "..." that shortened() appends.
constexpr size_t kResultLimit = 200;

// Built on the first call and then only read. The views point at string literals, so they stay
// valid for the process.
const std::map<int64_t, std::string_view>& typeNames() {
  static const platform::NoDestructor<std::map<int64_t, std::string_view>> names(
      std::map<int64_t, std::string_view>{
      {1000, "login"},
      {1001, "bind"},
      {1002, "unbind"},
      {1003, "account login"},
      {1005, "automatic login"},
      {1006, "sign-out"},
      {1007, "account deletion"},
      {1008, "deletion cancelled"},
      {2000, "SDK message"},
      {2001, "support unread count"},
      {2002, "support link"},
      {3001, "product list"},
      {3002, "order created"},
      {3003, "subscription order"},
      {3101, "purchase verified"},
      {3102, "purchase cancelled"},
      {3103, "purchase failed"},
      {3104, "already bought"},
      {3105, "purchase progress"},
      {3106, "purchases disabled"},
      {3107, "product not found"},
      {3108, "reserved"},
      {4100, "push tags added"},
      {4101, "push tags cleared"},
      {4102, "push tags deleted"},
      {4103, "push tags"},
      {4104, "push registration id"},
      {4105, "local notification added"},
      {4106, "local notification removed"},
      {4107, "notification tapped"},
      {4108, "push message"},
      {4201, "consent complete"},
      {4202, "privacy form"},
      {4203, "privacy status"},
      {4301, "profile check"},
  });
  return *names;
}

// Falls back to describe() for a value JSON cannot hold, so a line is still produced.
std::string compact(const platform::Value& value) {
  return platform::json::writeCompact(value).value_or(value.describe());
}

// Example: if a three-byte character fills bytes 199 to 201, byte 200 is a continuation byte, so
// the cut moves back to 199 and the whole character is dropped. Reading text[200] is in range
// because shorter texts have already returned.
std::string shortened(std::string text) {
  if (text.size() <= kResultLimit) return text;
  size_t cut = kResultLimit;
  // Never split a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

// Text already at or past the width is left whole, so a long name pushes the later columns right
// instead of being cut.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Anything that does not parse to a dictionary is shown raw behind a marker, so a damaged line
// stays visible.
std::string describeMessage(std::string_view json) {
  const platform::Value message = platform::json::parse(json);
  if (!message.isDictionary()) return "(not a message) " + std::string(json);
  const int64_t type = message["type"].integerValue();
  std::string line = padded(std::to_string(type) + " " + SarvendelTranscriptSummary::typeName(type), 32);
  // Both words take six characters, which keeps what follows aligned.
  line += message["success"].boolValue() ? "ok    " : "FAILED";
  if (const int64_t subType = message["subType"].integerValue(); subType != 0) {
    line += "  sub " + std::to_string(subType);
  }
  if (const platform::Value& code = message["service_code"]; !code.isAbsent()) line += "  code " + compact(code);
  if (const platform::Value& text = message["service_msg"]; !text.isAbsent()) line += "  " + compact(text);
  // The result is JSON carried inside a JSON text, so it needs a second parse. If that parse
  // yields nothing, the raw text is shown instead.
  const std::string result = message["result"].textOr();
  if (!result.empty()) {
    const platform::Value parsed = platform::json::parse(result);
    line += "  result " + shortened(parsed.isAbsent() ? result : compact(parsed));
  }
  return line;
}

}  // namespace

// Returns an own string, so the caller does not depend on the table.
std::string SarvendelTranscriptSummary::typeName(int64_t type) {
  const auto& names = typeNames();
  const auto found = names.find(type);
  return found != names.end() ? std::string(found->second) : "type " + std::to_string(type);
}

std::string SarvendelTranscriptSummary::describeLine(std::string_view line) {
  // sizeof counts the terminating zero of the prefix array, hence the minus one: "at-once " has 8
  // characters and a sizeof of 9.
  if (line.starts_with(kMessagePrefix)) return describeMessage(line.substr(sizeof kMessagePrefix - 1));
  if (line.starts_with(kAtOncePrefix)) {
    const std::string_view rest = line.substr(sizeof kAtOncePrefix - 1);
    const size_t space = rest.find(' ');
    // The first space ends the operation name, and later spaces belong to the answer. Without a
    // space the line falls through and is returned as it is.
    if (space != std::string_view::npos) {
      return padded("at-once " + std::string(rest.substr(0, space)), 32) + "= " +
             shortened(std::string(rest.substr(space + 1)));
    }
  }
  return std::string(line);
}
