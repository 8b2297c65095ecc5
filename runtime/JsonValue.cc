#include "runtime/JsonValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace runtime {

JsonValue JsonValue::boolean(bool value) {
  JsonValue result;
  result.kind_ = Kind::kBoolean;
  result.boolean_ = value;
  return result;
}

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

const JsonValue* JsonValue::find(std::string_view name) const {
  for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
    if (member->first == name) return &member->second;
  }
  return nullptr;
}

namespace {

// Deep enough for any game parameters; bounds the recursion on hostile input.
constexpr int kMaxDepth = 128;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> document() {
    skipSpace();
    std::optional<JsonValue> value = parseValue(0);
    if (!value) return std::nullopt;
    skipSpace();
    if (position_ != text_.size()) return fail("unexpected text after the value");
    return value;
  }

  const std::string& error() const { return error_; }

 private:
  std::nullopt_t fail(const std::string& reason) {
    if (error_.empty()) error_ = reason + " at offset " + std::to_string(position_);
    return std::nullopt;
  }

  void skipSpace() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++position_;
    }
  }

  bool consume(std::string_view word) {
    if (text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  std::optional<JsonValue> parseValue(int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    if (position_ >= text_.size()) return fail("unexpected end");
    const char c = text_[position_];
    if (c == '{') return parseObject(depth);
    if (c == '[') return parseArray(depth);
    if (c == '"') {
      std::optional<std::string> text = parseString();
      if (!text) return std::nullopt;
      return JsonValue::string(std::move(*text));
    }
    if (consume("true")) return JsonValue::boolean(true);
    if (consume("false")) return JsonValue::boolean(false);
    if (consume("null")) return JsonValue();
    if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
    return fail("unexpected character");
  }

  std::optional<JsonValue> parseObject(int depth) {
    ++position_;
    std::vector<JsonValue::Member> members;
    skipSpace();
    if (consume("}")) return JsonValue::object(std::move(members));
    while (true) {
      skipSpace();
      if (position_ >= text_.size() || text_[position_] != '"') return fail("expected a member name");
      std::optional<std::string> name = parseString();
      if (!name) return std::nullopt;
      skipSpace();
      if (!consume(":")) return fail("expected ':'");
      skipSpace();
      std::optional<JsonValue> value = parseValue(depth + 1);
      if (!value) return std::nullopt;
      members.emplace_back(std::move(*name), std::move(*value));
      skipSpace();
      if (consume("}")) return JsonValue::object(std::move(members));
      if (!consume(",")) return fail("expected ',' or '}'");
    }
  }

  std::optional<JsonValue> parseArray(int depth) {
    ++position_;
    std::vector<JsonValue> items;
    skipSpace();
    if (consume("]")) return JsonValue::array(std::move(items));
    while (true) {
      skipSpace();
      std::optional<JsonValue> value = parseValue(depth + 1);
      if (!value) return std::nullopt;
      items.push_back(std::move(*value));
      skipSpace();
      if (consume("]")) return JsonValue::array(std::move(items));
      if (!consume(",")) return fail("expected ',' or ']'");
    }
  }

  bool digits() {
    const size_t start = position_;
    while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
    return position_ > start;
  }

  std::optional<JsonValue> parseNumber() {
    const size_t start = position_;
    consume("-");
    if (consume("0")) {
      // A leading zero stands alone.
    } else if (!digits()) {
      return fail("bad number");
    }
    if (consume(".") && !digits()) return fail("bad number");
    if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
      ++position_;
      if (!consume("+")) consume("-");
      if (!digits()) return fail("bad number");
    }
    std::string number(text_.substr(start, position_ - start));
    // The host reads numbers as doubles and refuses a text holding a larger one, which would
    // lose the whole message; refused here, where the script's line can be named.
    if (!std::isfinite(std::strtod(number.c_str(), nullptr))) return fail("number beyond the range of a double");
    return JsonValue::number(std::move(number));
  }

  std::optional<uint32_t> hex4() {
    if (position_ + 4 > text_.size()) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[position_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= c - '0';
      else if (c >= 'a' && c <= 'f') value |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') value |= c - 'A' + 10;
      else return std::nullopt;
    }
    return value;
  }

  static void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::optional<std::string> parseString() {
    ++position_;
    std::string out;
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (position_ >= text_.size()) break;
      const char escape = text_[position_++];
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<uint32_t> code = hex4();
          if (!code) return fail("bad \\u escape");
          if (*code >= 0xD800 && *code < 0xDC00) {
            if (!consume("\\u")) return fail("lone surrogate");
            std::optional<uint32_t> low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return fail("lone surrogate");
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*code >= 0xDC00 && *code <= 0xDFFF) {
            return fail("lone surrogate");
          }
          appendUtf8(out, *code);
          break;
        }
        default:
          return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  std::string_view text_;
  size_t position_ = 0;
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
  Reader reader(text);
  std::optional<JsonValue> value = reader.document();
  if (!value && error != nullptr) *error = reader.error();
  return value;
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
