#pragma once
// The one dynamic value type of the system: what a property list, a JSON document, a keyed
// archive, a request parameter set or a game message holds.
//
// Contract:
// - Value semantics: copies are deep; equality is deep (a record equals a record of the same
//   class with equal fields; dictionaries compare in their entry order).
// - Absent (no value, a missing key) and null (the null object) are different kinds.
// - Booleans, integers, floating numbers and decimals are distinct kinds; texts are never numbers.
// - A Dictionary keeps its insertion order; setting an existing key replaces in place.
// Thread-safety: a Value is not synchronised; share it read-only or guard it.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Decimal.h"

namespace platform {

class Value;
class Dictionary;
struct Record;

using Data = std::vector<uint8_t>;
using Array = std::vector<Value>;

// A point in time, seconds since 1970-01-01 00:00:00 UTC.
struct Date {
  double secondsSince1970 = 0;
  bool operator==(const Date&) const = default;
};

// A URL kept as its text.
struct Url {
  std::string text;
  bool operator==(const Url&) const = default;
};

// Deep-copying owner, so that Value can hold the recursive kinds.
template <typename T>
class Box {
 public:
  explicit Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) ptr_ = std::make_unique<T>(*other.ptr_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_.get(); }
  const T* operator->() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

class Value {
 public:
  enum class Kind {
    kAbsent, kNull, kBoolean, kInteger, kFloating, kDecimal, kText,
    kData, kDate, kUrl, kArray, kDictionary, kRecord,
  };

  Value();  // absent
  static Value null();
  Value(bool b);
  Value(int i);
  Value(long i);
  Value(long long i);
  Value(unsigned i);
  Value(double d);
  Value(Decimal d);
  Value(std::string text);
  Value(std::string_view text);
  Value(const char* text);  // nullptr gives absent
  Value(Data data);
  Value(Date date);
  Value(Url url);
  Value(Array array);
  Value(Dictionary dictionary);
  Value(Record record);

  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  Kind kind() const;
  bool isAbsent() const { return kind() == Kind::kAbsent; }
  bool isNull() const { return kind() == Kind::kNull; }
  // Absent or null: "none" wherever both are treated alike.
  bool isNone() const { return isAbsent() || isNull(); }
  bool isBoolean() const { return kind() == Kind::kBoolean; }
  bool isInteger() const { return kind() == Kind::kInteger; }
  bool isFloating() const { return kind() == Kind::kFloating; }
  bool isDecimal() const { return kind() == Kind::kDecimal; }
  // Boolean, integer, floating or decimal.
  bool isNumber() const;
  bool isText() const { return kind() == Kind::kText; }
  bool isData() const { return kind() == Kind::kData; }
  bool isDate() const { return kind() == Kind::kDate; }
  bool isUrl() const { return kind() == Kind::kUrl; }
  bool isArray() const { return kind() == Kind::kArray; }
  bool isDictionary() const { return kind() == Kind::kDictionary; }
  bool isRecord() const { return kind() == Kind::kRecord; }

  // Typed access: nullptr when the value is of another kind.
  const bool* boolean() const;
  const int64_t* integer() const;
  const double* floating() const;
  const Decimal* decimal() const;
  const std::string* text() const;
  const Data* data() const;
  const Date* date() const;
  const Url* url() const;
  const Array* array() const;
  Array* array();
  const Dictionary* dictionary() const;
  Dictionary* dictionary();
  const Record* record() const;
  Record* record();

  // Text of a text value, or `fallback` for any other kind.
  std::string textOr(std::string_view fallback = "") const;

  // Numbers "from text or numbers alike": a number gives its value (true 1, false 0); a text
  // gives the number its leading part spells after white space ("12abc" 12, "abc" 0, " -3.5" -3.5);
  // any other kind gives 0.
  int64_t integerValue() const;
  double doubleValue() const;
  // As above, and a text beginning (after white space) with Y, y, T, t or a digit 1-9 is true.
  bool boolValue() const;

  // Dictionary lookup: the value under `key`, absent when missing or when this is no dictionary.
  const Value& operator[](std::string_view key) const;

  // The "%@" text of the value, as log lines and formats print it: a text is itself, a boolean
  // 1 or 0, a number its shortest decimal text, absent "(null)", null "<null>"; collections print
  // in the platform's property-list description style.
  std::string describe() const;

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
};

// Text keys to values, in insertion order (the game's messages and signatures rely on it).
// Lookups of large dictionaries go through an index, so building or reading one is linear in
// its size. Keys must not be changed through the iterators.
class Dictionary {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries);

  // The value under `key`; absent when missing.
  const Value& get(std::string_view key) const;
  const Value& operator[](std::string_view key) const { return get(key); }
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Replaces the value in its place, or appends a new entry. Setting an absent value removes.
  void set(std::string key, Value value);
  bool erase(std::string_view key);
  void clear() {
    entries_.clear();
    index_.clear();
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<std::string> keys() const;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

  bool operator==(const Dictionary& other) const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  // Below this many entries a walk is faster than hashing.
  static constexpr size_t kIndexedFrom = 16;

  size_t position(std::string_view key) const;  // size() when missing
  void reindex();

  std::vector<Entry> entries_;
  // Positions in entries_ by key once there are kIndexedFrom entries, else empty.
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

// A keyed-coding object: its class name and its encoded fields.
struct Record {
  std::string className;
  Dictionary fields;
  bool operator==(const Record& other) const = default;
};

}  // namespace platform
