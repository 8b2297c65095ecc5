#include "platform/base/ValueDescription.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/base/Hex.h"

namespace platform {

namespace {

constexpr int kIndentWidth = 4;

// Texts in a collection stay bare only when every byte could be a bare word of the old
// property-list syntax; anything else (spaces, punctuation, non-ASCII, empty) is quoted.
bool needsQuotes(const std::string& text) {
  if (text.empty()) return true;
  for (unsigned char c : text) {
    const bool bare = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '$' || c == '/' || c == ':' || c == '.' || c == '-';
    if (!bare) return true;
  }
  return false;
}

void appendQuotedIfNeeded(std::string& out, const std::string& text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
}

std::string describeData(const Data& data) {
  auto hex = [&](size_t from, size_t to) { return hexEncode(data.data() + from, to - from); };
  // Long data shows its head and tail only, as the platform does.
  constexpr size_t kShownWhole = 24;
  constexpr size_t kShownEnds = 8;
  const std::string bytes = data.size() <= kShownWhole
                                ? hex(0, data.size())
                                : hex(0, kShownEnds) + " ... " + hex(data.size() - kShownEnds, data.size());
  return "{length = " + std::to_string(data.size()) + ", bytes = 0x" + bytes + "}";
}

std::string describeDate(const Date& date) {
  // A date the calendar cannot hold (beyond about two billion years either way, or no number
  // at all, as a damaged file can give) prints as its seconds.
  constexpr double kCalendarLimit = 6.7e16;
  const double whole = std::floor(date.secondsSince1970);
  if (!(std::fabs(whole) < kCalendarLimit)) return shortestNumberText(date.secondsSince1970);
  const time_t seconds = static_cast<time_t>(whole);
  tm parts{};
  if (gmtime_r(&seconds, &parts) == nullptr) return shortestNumberText(date.secondsSince1970);
  char buffer[64];
  strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
  return buffer;
}

void describeInto(std::string& out, const Value& value, int level);

// A nested collection starts with its own level's indentation, which is why the platform
// prints "key =     {" and doubly indented openers inside arrays.
void describeCollection(std::string& out, const Value& value, int level) {
  const std::string inner(static_cast<size_t>((level + 1) * kIndentWidth), ' ');
  const std::string closing(static_cast<size_t>(level * kIndentWidth), ' ');
  if (const Dictionary* dictionary = value.dictionary()) {
    out += "{\n";
    for (const auto& [key, member] : *dictionary) {
      out += inner;
      appendQuotedIfNeeded(out, key);
      out += " = ";
      if (member.isArray() || member.isDictionary()) out += inner;
      describeInto(out, member, level + 1);
      out += ";\n";
    }
    out += closing;
    out += '}';
    return;
  }
  const Array& array = *value.array();
  out += "(\n";
  for (size_t i = 0; i < array.size(); ++i) {
    out += inner;
    if (array[i].isArray() || array[i].isDictionary()) out += inner;
    describeInto(out, array[i], level + 1);
    out += i + 1 < array.size() ? ",\n" : "\n";
  }
  out += closing;
  out += ')';
}

// Leaves print their own text, quoted where needed, as the platform quotes the descriptions
// of strings, null, dates and objects; data keeps its bare braces.
void describeInto(std::string& out, const Value& value, int level) {
  if (value.isArray() || value.isDictionary()) {
    describeCollection(out, value, level);
  } else if (value.isData()) {
    out += describeData(*value.data());
  } else if (const std::string* text = value.text()) {
    appendQuotedIfNeeded(out, *text);
  } else {
    appendQuotedIfNeeded(out, describeValue(value));
  }
}

}  // namespace

std::string shortestNumberText(double d) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

std::string describeValue(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kAbsent: return "(null)";
    case Value::Kind::kNull: return "<null>";
    case Value::Kind::kBoolean: return *value.boolean() ? "1" : "0";
    case Value::Kind::kInteger: return std::to_string(*value.integer());
    case Value::Kind::kFloating: return shortestNumberText(*value.floating());
    case Value::Kind::kDecimal: return value.decimal()->toString();
    case Value::Kind::kText: return *value.text();
    case Value::Kind::kData: return describeData(*value.data());
    case Value::Kind::kDate: return describeDate(*value.date());
    case Value::Kind::kUrl: return value.url()->text;
    case Value::Kind::kRecord: return "<" + value.record()->className + ">";
    case Value::Kind::kArray:
    case Value::Kind::kDictionary: {
      std::string out;
      describeCollection(out, value, 0);
      return out;
    }
  }
  return {};
}

}  // namespace platform
