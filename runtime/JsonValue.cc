/*
 * Turns JSON text into a tree of JsonValue nodes and such a tree back into compact text. Reading
 * escapes the bytes that are not UTF-8, lets nlohmann's event parser drive a Builder that keeps a
 * stack of open containers, and undoes the escaping on each string and key as it arrives. Writing
 * walks the tree recursively and appends to one output string. A node fills just the field that
 * belongs to its kind, so the others keep their defaults.
 */
#include "runtime/JsonValue.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "runtime/JsonRawBytes.h"

namespace runtime {

JsonValue JsonValue::boolean(bool value) {
  JsonValue result;
  result.kind_ = Kind::kBoolean;
  result.boolean_ = value;
  return result;
}

// The text is stored unchecked and writeJson() emits it unquoted, so a text that is no JSON number
// makes the written output invalid.
JsonValue JsonValue::number(std::string text) {
  JsonValue result;
  result.kind_ = Kind::kNumber;
  result.text_ = std::move(text);
  return result;
}

JsonValue JsonValue::string(std::string text) {
  JsonValue result;
  result.kind_ = Kind::kString;
  result.text_ = std::move(text);
  return result;
}

JsonValue JsonValue::array(std::vector<JsonValue> items) {
  JsonValue result;
  result.kind_ = Kind::kArray;
  result.items_ = std::move(items);
  return result;
}

JsonValue JsonValue::object(std::vector<Member> members) {
  JsonValue result;
  result.kind_ = Kind::kObject;
  result.members_ = std::move(members);
  return result;
}

// Searches from the back so that the last of several equal names wins: in {"a":1,"a":2}, "a" gives
// 2. Kinds other than object have no members and give nullptr. The pointer leads into this value
// and dies with it.
const JsonValue* JsonValue::find(std::string_view name) const {
  for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
    if (member->first == name) return &member->second;
  }
  return nullptr;
}

namespace {

// Deep enough for any game parameters; bounds the recursion of writing and destroying a value.
constexpr size_t kMaxDepth = 128;

// Builds a JsonValue from nlohmann's events, keeping each number's text and every member, in
// order, duplicates too.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<JsonValue> take() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() override { return add(JsonValue()); }
  bool boolean(bool value) override { return add(JsonValue::boolean(value)); }
  // JSON spells an integer one way only (no '+', no leading zeros), so its digits are its text.
  bool number_integer(number_integer_t value) override {
    return add(JsonValue::number(std::to_string(value)));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return add(JsonValue::number(std::to_string(value)));
  }
  // Takes the source text, not the converted double, so 1.50 stays 1.50. Integers too large for 64
  // bits arrive here as well and keep all their digits.
  bool number_float(number_float_t, const string_t& text) override {
    return add(JsonValue::number(text));
  }
  bool string(string_t& text) override {
    return add(JsonValue::string(unescapeRawBytes(std::move(text))));
  }
  bool binary(binary_t&) override { return false; }  // not in JSON text

  bool start_object(std::size_t) override { return open(true); }
  bool key(string_t& name) override {
    // The key waits in the open object's frame until add() takes it with its value, even while a
    // nested container is read in the frames above.
    open_.back().key = unescapeRawBytes(std::move(name));
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& exception) override {
    // The host reads numbers as doubles and refuses a text holding a larger one, which would
    // lose the whole message; refused here, where the script's line can be named.
    std::string reason = exception.id == 406 ? "number beyond the range of a double"
                                             : reasonOf(exception.what());
    // nlohmann counts the characters read, including the one that failed, so position 5 becomes
    // offset 4; 0 stays 0 because the unsigned subtraction would wrap.
    error_ = reason + " at offset " + std::to_string(position == 0 ? 0 : position - 1);
    return false;
  }

 private:
  struct Open {
    bool object;
    std::string key;
    std::vector<JsonValue> items;
    std::vector<JsonValue::Member> members;
  };

  // nlohmann's message without its "[json.exception...] parse error at ...: " preamble.
  static std::string reasonOf(std::string_view what) {
    if (const size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    if (what.starts_with("parse error")) {
      if (const size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return std::string(what);
  }

  bool add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (Open& parent = open_.back(); parent.object) {
      parent.members.emplace_back(std::move(parent.key), std::move(value));
    } else {
      parent.items.push_back(std::move(value));
    }
    return true;
  }

  bool open(bool object) {
    // Tested before the push, so 129 containers can be open at once and the next one is refused.
    // Returning false stops the parser without a parse_error() call, so the reason is set here.
    if (open_.size() > kMaxDepth) {
      error_ = "nested too deeply";
      return false;
    }
    open_.push_back(Open{object, {}, {}, {}});
    return true;
  }

  bool close() {
    // The frame must be off the stack before add(), which then sees the enclosing container on
    // top. For {"a":[1]}, closing the array hands it to the object's frame under "a", and closing
    // the object makes it the root.
    Open done = std::move(open_.back());
    open_.pop_back();
    return add(done.object ? JsonValue::object(std::move(done.members)) : JsonValue::array(std::move(done.items)));
  }

  std::vector<Open> open_;
  std::optional<JsonValue> root_;
  std::string error_;
};

void write(const JsonValue& value, std::string& out) {
  switch (value.kind()) {
    case JsonValue::Kind::kNull: out += "null"; break;
    case JsonValue::Kind::kBoolean: out += value.booleanValue() ? "true" : "false"; break;
    case JsonValue::Kind::kNumber: out += value.text(); break;
    case JsonValue::Kind::kString: out += quoteJson(value.text()); break;
    case JsonValue::Kind::kArray: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : value.items()) {
        if (!first) out += ',';
        first = false;
        write(item, out);
      }
      out += ']';
      break;
    }
    case JsonValue::Kind::kObject: {
      out += '{';
      bool first = true;
      for (const auto& [name, member] : value.members()) {
        if (!first) out += ',';
        first = false;
        out += quoteJson(name);
        out += ':';
        write(member, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, std::string* error) {
  Builder builder;
  const std::string escaped = escapeRawBytes(text);
  // Characters after the one value fail as well, since sax_parse is strict by default.
  if (!nlohmann::json::sax_parse(escaped.begin(), escaped.end(), &builder)) {
    if (error != nullptr) *error = builder.error();
    return std::nullopt;
  }
  return builder.take();
}

std::string writeJson(const JsonValue& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string quoteJson(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace runtime
