// The JSON parser and both writers. The input is read twice: as JSON text, which the parser
// must accept or refuse with a reason, and whose value both writers must write (unless it holds
// a number JSON cannot write) so that the parser reads it back; and as a description of a value
// of every kind, which the writers must write exactly when JSON can hold it, again so that the
// parser reads back the same. The writers spell a floating number without a fraction as an
// integer, which the parser reads as one, so numbers compare by value across kinds.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/Utf8.h"
#include "platform/codec/Json.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzValues.h"

namespace {

using platform::Value;

std::optional<double> numberOf(const Value& value) {
  if (const int64_t* integer = value.integer()) return static_cast<double>(*integer);
  if (const double* floating = value.floating()) return *floating;
  // As the parser reads the decimal's text.
  if (const platform::Decimal* decimal = value.decimal())
    return std::strtod(decimal->toString().c_str(), nullptr);
  return std::nullopt;
}

// `read` is what the parser gave for the JSON of `written`.
bool readsBackAs(const Value& written, const Value& read) {
  if (written.isInteger() && read.isInteger()) return *written.integer() == *read.integer();
  const std::optional<double> a = numberOf(written);
  const std::optional<double> b = numberOf(read);
  if (a || b) return a && b && *a == *b;
  if (written.kind() != read.kind()) return false;
  if (const platform::Array* array = written.array()) {
    const platform::Array& other = *read.array();
    if (array->size() != other.size()) return false;
    for (size_t i = 0; i < array->size(); ++i) {
      if (!readsBackAs((*array)[i], other[i])) return false;
    }
    return true;
  }
  if (const platform::Dictionary* dictionary = written.dictionary()) {
    const platform::Dictionary& other = *read.dictionary();
    if (dictionary->size() != other.size()) return false;
    auto entry = other.begin();
    for (const auto& [key, member] : *dictionary) {
      if (key != entry->first || !readsBackAs(member, entry->second)) return false;
      ++entry;
    }
    return true;
  }
  return written == read;
}

bool notUtf8(const std::string& text) { return !platform::isValidUtf8(text); }

// A floating number that is not finite, or a decimal beyond the range of a double: numbers that
// no JSON reader could hold.
bool holdsNumberBeyondDoubles(const Value& value) {
  if (const double* floating = value.floating()) return !std::isfinite(*floating);
  if (const platform::Decimal* decimal = value.decimal()) {
    return !std::isfinite(std::strtod(decimal->toString().c_str(), nullptr));
  }
  if (const platform::Array* array = value.array()) {
    for (const Value& element : *array) {
      if (holdsNumberBeyondDoubles(element)) return true;
    }
  }
  if (const platform::Dictionary* dictionary = value.dictionary()) {
    for (const auto& [key, member] : *dictionary) {
      if (holdsNumberBeyondDoubles(member)) return true;
    }
  }
  return false;
}

bool holdsNoJsonKind(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kAbsent:
    case Value::Kind::kData:
    case Value::Kind::kDate:
    case Value::Kind::kUrl:
    case Value::Kind::kRecord: return true;
    case Value::Kind::kArray:
      for (const Value& element : *value.array()) {
        if (holdsNoJsonKind(element)) return true;
      }
      return false;
    case Value::Kind::kDictionary:
      for (const auto& [key, member] : *value.dictionary()) {
        if (holdsNoJsonKind(member)) return true;
      }
      return false;
    default: return false;
  }
}

// Both writers agree on whether `value` can be written; what they write reads back as `value`,
// the pretty text exactly as the compact one.
void checkWrites(const Value& value, bool expectWritable) {
  std::string error;
  const std::optional<std::string> compact = platform::json::writeCompact(value, &error);
  const std::optional<std::string> pretty = platform::json::writePretty(value);
  fuzz::require(compact.has_value() == pretty.has_value(), "the writers disagree",
                [&] { return fuzz::show(value); });
  fuzz::require(compact.has_value() == expectWritable,
                compact ? "a value JSON cannot hold was written" : "a value JSON can hold was refused",
                [&] { return fuzz::show(value) + " / " + error; });
  if (!compact) {
    fuzz::require(!error.empty(), "a refusal without a reason");
    return;
  }
  std::string readError;
  const Value read = platform::json::parse(*compact, &readError);
  fuzz::require(!read.isAbsent(), "the parser refuses the compact writer's text",
                [&] { return *compact + " / " + readError; });
  fuzz::require(readsBackAs(value, read), "the compact text reads back different", [&] { return *compact; });
  fuzz::require(platform::json::parse(*pretty) == read, "the pretty text reads back different",
                [&] { return *pretty; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const Value parsed = platform::json::parse(text, &error);
  if (parsed.isAbsent()) {
    fuzz::require(!error.empty(), "a text refused without a reason");
  } else {
    // The parser gives only what JSON holds, its texts UTF-8; only an overflowing number can't
    // be written back.
    fuzz::require(!holdsNoJsonKind(parsed) && !fuzz::anyText(parsed, notUtf8),
                  "the parser gave a value JSON cannot hold", [&] { return fuzz::show(parsed); });
    checkWrites(parsed, !holdsNumberBeyondDoubles(parsed));
  }

  fuzz::FuzzInput in(data, size);
  const fuzz::ValueShape shape;
  const Value value = fuzz::makeValue(in, shape);
  checkWrites(value, !holdsNoJsonKind(value) && !holdsNumberBeyondDoubles(value) && !fuzz::anyText(value, notUtf8));
  return 0;
}
