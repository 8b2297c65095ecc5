/*
 * Implements a value that owns its content through a pointer to a variant, its conversions to
 * numbers and booleans, and a dictionary that keeps insertion order. Conversions test the stored
 * kind and fall back to 0 or false where a kind has no such reading. Failed lookups share one
 * absent object, so they can return references. Small dictionaries are scanned, larger ones use a
 * hash index of positions, and every change to the entries has to keep that index in step.
 */
#include "platform/base/Value.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <variant>

#include "platform/base/ValueDescription.h"

namespace platform {

// Absent is a null storage_ pointer, so that default-constructed and moved-from values cost
// no allocation. The variant's alternatives follow Kind from kNull on.
struct Value::Storage {
  // The defaulted comparison makes any two nulls equal when the variants are compared.
  struct Null {
    bool operator==(const Null&) const = default;
  };
  std::variant<Null, bool, int64_t, double, Decimal, std::string, Data, Date, Url, Array,
               Dictionary, Record>
      content;
};

namespace {

// Lookups return references, and one to a temporary would dangle, so misses refer to this single
// object.
const Value& absentValue() {
  static const Value absent;
  return absent;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

size_t skipSpace(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// NSString-like: optional sign and digits after white space; clamps on overflow.
int64_t leadingInteger(std::string_view text) {
  size_t at = skipSpace(text);
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
    // Tested before multiplying so that magnitude never wraps: 1844674407370955161 may still take
    // a 5, which gives exactly 2^64 - 1, but not a 6.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      overflow = true;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (negative) {
    // The negative side reaches one further, to 2^63. That magnitude returns the minimum directly,
    // because after the cast to int64_t it could not be negated without overflow.
    if (overflow || magnitude > kMaxPositive + 1) return std::numeric_limits<int64_t>::min();
    return magnitude == kMaxPositive + 1 ? std::numeric_limits<int64_t>::min()
                                         : -static_cast<int64_t>(magnitude);
  }
  if (overflow || magnitude > kMaxPositive) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(magnitude);
}

// The decimal number the text's leading part spells ("-3.5e2x" -3.5e2); 0 when none.
double leadingDouble(std::string_view text) {
  size_t at = skipSpace(text);
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const size_t start = at;
  auto digits = [&] {
    const size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  size_t count = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    count += digits();
  }
  // Digits on either side of the point are enough: ".5" and "5." are numbers, while "." and "-"
  // give 0.
  if (count == 0) return 0;
  size_t end = at;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // An exponent counts only when it has digits, so "2e+" ends after the 2 and reads as 2.
    if (digits() > 0) end = at;
  }
  // strtod_l in the C locale gives the nearest double and saturates out-of-range values the
  // way NSString does (huge to infinity, tiny to zero), whatever locale the process runs in.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  // The copy provides the terminator strtod_l needs and holds only characters accepted above, so
  // "inf" and "nan" never reach it and "0x10" reads as 0. The sign is left out and applied to the
  // result.
  const std::string number(text.substr(start, end - start));
  const double result = strtod_l(number.c_str(), nullptr, cLocale);
  return negative ? -result : result;
}

// Casting a double outside the int64_t range is undefined, so both ends are tested first. The
// literal 9223372036854775807.0 rounds to 2^63, one above the largest int64_t, hence >= and not >.
// The cast cuts toward zero, so -2.7 gives -2.
int64_t clampToInteger(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

Value::Value() = default;

Value Value::null() {
  Value v;
  v.storage_ = std::make_unique<Storage>(Storage{Storage::Null{}});
  return v;
}

Value::Value(bool b) : storage_(std::make_unique<Storage>(Storage{b})) {}
// The integer constructors go through long long so that the variant has one integer type, and
// integer() finds the number whichever of them made it.
Value::Value(int i) : Value(static_cast<long long>(i)) {}
Value::Value(long i) : Value(static_cast<long long>(i)) {}
Value::Value(long long i) : storage_(std::make_unique<Storage>(Storage{static_cast<int64_t>(i)})) {}
Value::Value(unsigned i) : Value(static_cast<long long>(i)) {}
Value::Value(double d) : storage_(std::make_unique<Storage>(Storage{d})) {}
Value::Value(Decimal d) : storage_(std::make_unique<Storage>(Storage{d})) {}
Value::Value(std::string text) : storage_(std::make_unique<Storage>(Storage{std::move(text)})) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
// A null pointer leaves the value absent. This overload also keeps string literals away from the
// bool constructor, which would otherwise win over std::string because pointer to bool is a
// standard conversion.
Value::Value(const char* text) {
  if (text != nullptr) storage_ = std::make_unique<Storage>(Storage{std::string(text)});
}
Value::Value(Data data) : storage_(std::make_unique<Storage>(Storage{std::move(data)})) {}
Value::Value(Date date) : storage_(std::make_unique<Storage>(Storage{date})) {}
Value::Value(Url url) : storage_(std::make_unique<Storage>(Storage{std::move(url)})) {}
Value::Value(Array array) : storage_(std::make_unique<Storage>(Storage{std::move(array)})) {}
Value::Value(Dictionary dictionary)
    : storage_(std::make_unique<Storage>(Storage{std::move(dictionary)})) {}
Value::Value(Record record) : storage_(std::make_unique<Storage>(Storage{std::move(record)})) {}

// Each Value owns its Storage alone, so a copy allocates its own, while a copy of an absent value
// stays a null pointer.
Value::Value(const Value& other)
    : storage_(other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr) {}
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value& other) {
  // The new storage is built before the old is released, so v = v["a"] copies the nested value
  // while it still exists.
  if (this != &other) storage_ = other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr;
  return *this;
}
Value& Value::operator=(Value&&) noexcept = default;
// Defaulted here, where Storage is complete, because unique_ptr needs the full type to delete it.
Value::~Value() = default;

Value::Kind Value::kind() const {
  if (!storage_) return Kind::kAbsent;
  // Index 0, Null, gives kNull, and index 3, the double, gives the third kind after it. The
  // variant's alternatives and the enum must therefore change together.
  return static_cast<Kind>(static_cast<int>(Kind::kNull) + static_cast<int>(storage_->content.index()));
}

bool Value::isNumber() const { return isBoolean() || isInteger() || isFloating() || isDecimal(); }

// Each accessor returns a pointer into this value's storage, or null when it is absent or of
// another kind. The pointer must not be used after the value is assigned to or destroyed.
#define PLATFORM_VALUE_ACCESSOR(Type, name)                                  \
  const Type* Value::name() const {                                          \
    return storage_ ? std::get_if<Type>(&storage_->content) : nullptr;       \
  }
PLATFORM_VALUE_ACCESSOR(bool, boolean)
PLATFORM_VALUE_ACCESSOR(int64_t, integer)
PLATFORM_VALUE_ACCESSOR(double, floating)
PLATFORM_VALUE_ACCESSOR(Decimal, decimal)
PLATFORM_VALUE_ACCESSOR(std::string, text)
PLATFORM_VALUE_ACCESSOR(Data, data)
PLATFORM_VALUE_ACCESSOR(Date, date)
PLATFORM_VALUE_ACCESSOR(Url, url)
PLATFORM_VALUE_ACCESSOR(Array, array)
PLATFORM_VALUE_ACCESSOR(Dictionary, dictionary)
PLATFORM_VALUE_ACCESSOR(Record, record)
#undef PLATFORM_VALUE_ACCESSOR

Array* Value::array() { return storage_ ? std::get_if<Array>(&storage_->content) : nullptr; }
Dictionary* Value::dictionary() {
  return storage_ ? std::get_if<Dictionary>(&storage_->content) : nullptr;
}
Record* Value::record() { return storage_ ? std::get_if<Record>(&storage_->content) : nullptr; }

std::string Value::textOr(std::string_view fallback) const {
  if (const std::string* t = text()) return *t;
  return std::string(fallback);
}

// Text is read by its leading part, so " 42px" gives 42 and "3.9" gives 3. Absent, null, data,
// dates and containers give 0.
int64_t Value::integerValue() const {
  if (const bool* b = boolean()) return *b ? 1 : 0;
  if (const int64_t* i = integer()) return *i;
  if (const double* d = floating()) return clampToInteger(*d);
  if (const Decimal* d = decimal()) return d->toInteger();
  if (const std::string* t = text()) return leadingInteger(*t);
  return 0;
}

double Value::doubleValue() const {
  if (const bool* b = boolean()) return *b ? 1 : 0;
  // Beyond 2^53 in magnitude not every integer has an exact double, so the result may be rounded.
  if (const int64_t* i = integer()) return static_cast<double>(*i);
  if (const double* d = floating()) return *d;
  if (const Decimal* d = decimal()) return d->toDouble();
  if (const std::string* t = text()) return leadingDouble(*t);
  return 0;
}

bool Value::boolValue() const {
  if (const bool* b = boolean()) return *b;
  if (const int64_t* i = integer()) return *i != 0;
  if (const double* d = floating()) return *d != 0;
  if (const Decimal* d = decimal()) return !(*d == Decimal());
  if (const std::string* t = text()) {
    // As NSString: white space, then an optional sign followed by zeros, are skipped.
    std::string_view s = *t;
    size_t at = skipSpace(s);
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) {
      ++at;
      while (at < s.size() && s[at] == '0') ++at;
    } else {
      while (at < s.size() && s[at] == '0') ++at;
    }
    if (at >= s.size()) return false;
    // The first character after the skipped zeros decides: "007" stops at the 7 and is true, while
    // "0.5" stops at the point and is false.
    const char c = s[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
  }
  return false;
}

// A value that is not a dictionary answers with absent, so v["a"]["b"] is defined even when "a" is
// missing.
const Value& Value::operator[](std::string_view key) const {
  if (const Dictionary* d = dictionary()) return d->get(key);
  return absentValue();
}

std::string Value::describe() const { return describeValue(*this); }

bool Value::operator==(const Value& other) const {
  // Absent equals only absent. Null has storage, so the two differ.
  if (!storage_ || !other.storage_) return !storage_ && !other.storage_;
  // Variants holding different alternatives are unequal, so the integer 1 does not equal the
  // floating 1.0.
  return storage_->content == other.storage_->content;
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  // Through set(), a repeated key keeps its first position and takes the last value, and an absent
  // value leaves its key out.
  for (const Entry& entry : entries) set(entry.first, entry.second);
}

const Value& Dictionary::get(std::string_view key) const {
  const Value* found = find(key);
  return found ? *found : absentValue();
}

size_t Dictionary::position(std::string_view key) const {
  // The index is either empty or covers all the entries, so a miss in it is final. Not found is
  // reported as entries_.size().
  if (!index_.empty()) {
    auto found = index_.find(key);
    return found != index_.end() ? found->second : entries_.size();
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first == key) return i;
  }
  return entries_.size();
}

void Dictionary::reindex() {
  index_.clear();
  // Leaving the index empty is what sends position() to the linear scan for small dictionaries.
  if (entries_.size() < kIndexedFrom) return;
  index_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

// The pointer leads into entries_, so a later insertion or removal may invalidate it.
const Value* Dictionary::find(std::string_view key) const {
  const size_t i = position(key);
  return i < entries_.size() ? &entries_[i].second : nullptr;
}

Value* Dictionary::find(std::string_view key) {
  const size_t i = position(key);
  return i < entries_.size() ? &entries_[i].second : nullptr;
}

void Dictionary::set(std::string key, Value value) {
  // An absent value is not stored: setting one removes the key, so a stored entry and a missing
  // one stay distinct.
  if (value.isAbsent()) {
    erase(key);
    return;
  }
  // An existing key keeps its place and only its value changes, so the index stays correct.
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
  // An index in use gains just the new last position. The entry that brings the size to
  // kIndexedFrom builds the index for all of them.
  if (!index_.empty()) {
    index_.emplace(entries_.back().first, entries_.size() - 1);
  } else if (entries_.size() == kIndexedFrom) {
    reindex();
  }
}

bool Dictionary::erase(std::string_view key) {
  const size_t i = position(key);
  if (i == entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  // The entries after the erased one moved down a place, so erasing position 2 turns 3 into 2 and
  // the stored positions are stale. The rebuild also drops the index once the size is below the
  // threshold.
  if (!index_.empty()) reindex();
  return true;
}

std::vector<std::string> Dictionary::keys() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const Entry& entry : entries_) result.push_back(entry.first);
  return result;
}

// Entries are compared in order, so the same pairs inserted in a different order are not equal.
bool Dictionary::operator==(const Dictionary& other) const { return entries_ == other.entries_; }

}  // namespace platform
