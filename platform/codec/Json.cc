#include "platform/codec/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/Hex.h"
#include "platform/base/Utf8.h"

namespace platform::json {

namespace {

// Deeper documents are refused both ways: the writers and Value's own copy and destruction
// recurse, and a hostile text must not be able to exhaust the stack.
constexpr int kMaxDepth = 512;

// Bytes that go into a JSON string as they are: printable ASCII except '"', '\' and '/'.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && c != '/';
  return plain;
}();

class Writer {
 public:
  Writer(bool pretty, std::string* error) : pretty_(pretty), error_(error) {}

  std::optional<std::string> run(const Value& value) {
    out_.reserve(256);
    if (!write(value, 0)) return std::nullopt;
    return std::move(out_);
  }

 private:
  bool fail(std::string reason) {
    if (error_) *error_ = std::move(reason);
    return false;
  }

  void newline(int level) {
    out_ += '\n';
    out_.append(static_cast<size_t>(level) * 2, ' ');
  }

  bool writeText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    out_ += '"';
    size_t at = 0;
    while (at < size) {
      size_t run = at;
      while (run < size && kPlainByte[bytes[run]]) ++run;
      out_.append(text.data() + at, run - at);
      at = run;
      if (at == size) break;
      const unsigned char c = bytes[at];
      if (c >= 0x80) {
        const size_t length = utf8SequenceLength(bytes + at, size - at);
        if (length == 0) return fail("text is not valid UTF-8");
        out_.append(text.data() + at, length);
        at += length;
        continue;
      }
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '/': out_ += "\\/"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default: {
          out_ += "\\u00";
          out_ += hexEncode(&c, 1);
        }
      }
      ++at;
    }
    out_ += '"';
    return true;
  }

  bool writeNumber(double d) {
    if (!std::isfinite(d)) return fail("JSON cannot hold a non-finite number");
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    out_.append(buffer, result.ptr);
    return true;
  }

  // The exact text; refused beyond the range of a double, which JSON readers (this one
  // included) hold numbers in, so that such a text would not read back.
  bool writeDecimal(const Decimal& decimal) {
    const std::string text = decimal.toString();
    double nearest = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), nearest);
    // Too large (a whole number) rather than too small (a fraction, which reads as zero).
    if (result.ec == std::errc::result_out_of_range && text.find('.') == std::string::npos) {
      return fail("JSON cannot hold a number beyond the range of a double");
    }
    out_ += text;
    return true;
  }

  bool writeArray(const Array& array, int level) {
    if (level >= kMaxDepth) return fail("JSON nesting is too deep");
    out_ += '[';
    if (array.empty() && pretty_) {
      out_ += '\n';
      newline(level);
    }
    bool first = true;
    for (const Value& element : array) {
      if (!first) out_ += ',';
      first = false;
      if (pretty_) newline(level + 1);
      if (!write(element, level + 1)) return false;
    }
    if (!array.empty() && pretty_) newline(level);
    out_ += ']';
    return true;
  }

  bool writeDictionary(const Dictionary& dictionary, int level) {
    if (level >= kMaxDepth) return fail("JSON nesting is too deep");
    out_ += '{';
    if (dictionary.empty() && pretty_) {
      out_ += '\n';
      newline(level);
    }
    bool first = true;
    for (const auto& [key, member] : dictionary) {
      if (!first) out_ += ',';
      first = false;
      if (pretty_) newline(level + 1);
      if (!writeText(key)) return false;
      if (pretty_) {
        out_.append(" : ", 3);
      } else {
        out_ += ':';
      }
      if (!write(member, level + 1)) return false;
    }
    if (!dictionary.empty() && pretty_) newline(level);
    out_ += '}';
    return true;
  }

  bool write(const Value& value, int level) {
    switch (value.kind()) {
      case Value::Kind::kNull: out_.append("null", 4); return true;
      case Value::Kind::kBoolean:
        if (*value.boolean()) {
          out_.append("true", 4);
        } else {
          out_.append("false", 5);
        }
        return true;
      case Value::Kind::kInteger: {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value.integer());
        out_.append(buffer, result.ptr);
        return true;
      }
      case Value::Kind::kFloating: return writeNumber(*value.floating());
      case Value::Kind::kDecimal: return writeDecimal(*value.decimal());
      case Value::Kind::kText: return writeText(*value.text());
      case Value::Kind::kArray: return writeArray(*value.array(), level);
      case Value::Kind::kDictionary: return writeDictionary(*value.dictionary(), level);
      case Value::Kind::kAbsent: return fail("JSON cannot hold an absent value");
      case Value::Kind::kData: return fail("JSON cannot hold data");
      case Value::Kind::kDate: return fail("JSON cannot hold a date");
      case Value::Kind::kUrl: return fail("JSON cannot hold a URL");
      case Value::Kind::kRecord:
        return fail("JSON cannot hold a record (" + value.record()->className + ")");
    }
    return fail("JSON cannot hold this value");
  }

  bool pretty_;
  std::string* error_;
  std::string out_;
};

// Builds the Value straight from the parser's events: text order kept, no intermediate tree.
class ValueBuilder {
 public:
  using Json = nlohmann::json;

  bool null() { return add(Value::null()); }
  bool boolean(bool b) { return add(Value(b)); }
  bool number_integer(Json::number_integer_t i) { return add(Value(static_cast<long long>(i))); }
  bool number_unsigned(Json::number_unsigned_t u) {
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return add(Value(static_cast<long long>(u)));
    }
    return add(Value(static_cast<double>(u)));
  }
  bool number_float(Json::number_float_t d, const Json::string_t&) { return add(Value(d)); }
  bool string(Json::string_t& s) { return add(Value(std::move(s))); }
  bool binary(Json::binary_t&) { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) { return open(Value(Dictionary())); }
  bool key(Json::string_t& k) {
    keys_.push_back(std::move(k));
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value(Array())); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    return fail(ex.what());
  }

  Value& result() { return root_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string reason) {
    error_ = std::move(reason);
    return false;
  }

  bool add(Value value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Value& container = open_.back();
    if (Array* array = container.array()) {
      array->push_back(std::move(value));
    } else {
      container.dictionary()->set(std::move(keys_.back()), std::move(value));
      keys_.pop_back();
    }
    return true;
  }

  bool open(Value container) {
    if (open_.size() >= static_cast<size_t>(kMaxDepth)) return fail("JSON nesting is too deep");
    open_.push_back(std::move(container));
    return true;
  }

  bool close() {
    Value done = std::move(open_.back());
    open_.pop_back();
    return add(std::move(done));
  }

  Value root_;
  std::vector<Value> open_;
  std::vector<std::string> keys_;
  std::string error_;
};

}  // namespace

std::optional<std::string> writeCompact(const Value& value, std::string* error) {
  return Writer(false, error).run(value);
}

std::optional<std::string> writePretty(const Value& value, std::string* error) {
  return Writer(true, error).run(value);
}

Value parse(std::string_view text, std::string* error) {
  ValueBuilder builder;
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error) *error = builder.error();
    return Value();
  }
  return std::move(builder.result());
}

}  // namespace platform::json
