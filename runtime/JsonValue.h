#pragma once
// The runtime's own small JSON model, reader and compact writer: the runtime library links no
// host code, so it cannot use the host's values. The reader is nlohmann::json's (header-only).
//
// Contract:
// - parseJson() reads one whole JSON text (RFC 8259; white space around it allowed). Strings
//   are UTF-8, and bytes in them that are no UTF-8 are kept as they are. Numbers keep their
//   source text, so writing them back changes nothing; one beyond the range of a double is
//   refused, as the host's reader refuses it. Object members keep their order; find() answers
//   the last member of a name.
// - writeJson() writes compact JSON with standard escaping (control characters as \u00XX).
// Thread-safety: values are plain data; the functions are stateless.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

class JsonValue {
 public:
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;  // null
  static JsonValue boolean(bool value);
  static JsonValue number(std::string text);  // `text` must be a JSON number
  static JsonValue string(std::string text);
  static JsonValue array(std::vector<JsonValue> items);
  static JsonValue object(std::vector<Member> members);

  Kind kind() const { return kind_; }
  bool isObject() const { return kind_ == Kind::kObject; }
  bool isString() const { return kind_ == Kind::kString; }
  bool isNumber() const { return kind_ == Kind::kNumber; }
  bool booleanValue() const { return boolean_; }
  // The number's or the string's text.
  const std::string& text() const { return text_; }
  const std::vector<JsonValue>& items() const { return items_; }
  const std::vector<Member>& members() const { return members_; }
  const JsonValue* find(std::string_view name) const;

 private:
  Kind kind_ = Kind::kNull;
  bool boolean_ = false;
  std::string text_;
  std::vector<JsonValue> items_;
  std::vector<Member> members_;
};

// nullopt for text that is not one JSON value; `error` (when given) then says why.
std::optional<JsonValue> parseJson(std::string_view text, std::string* error = nullptr);
std::string writeJson(const JsonValue& value);
// `text` as a JSON string literal, quotes included.
std::string quoteJson(std::string_view text);

}  // namespace runtime
