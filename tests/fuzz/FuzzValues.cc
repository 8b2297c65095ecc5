/*
 * Turns input bytes into Value trees, and compares or searches such trees by recursion. makeValue
 * draws a kind and hands over to makeDictionary or makeText, which call makeValue again for
 * members and nested JSON. A depth counter bounds that recursion, and containers stop growing once
 * the input is used up. Every choice comes from the one FuzzInput, so the order of reads is in
 * effect the format of a saved input: reordering them makes old inputs describe other values.
 */
#include "tests/fuzz/FuzzValues.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/codec/Json.h"

namespace fuzz {

using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

// Texts that trouble parsers and writers: bytes that are not UTF-8 (lone continuation, overlong
// form, surrogate, beyond U+10FFFF, cut short), NUL, control characters, escapes, numbers at the
// limits of their kinds, and JSON that is almost right.
constexpr std::string_view kAwkwardTexts[] = {
    "", " ", "\xff", "\x80", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "中文",
    "\xf0\x9f\x98\x80", std::string_view("\0", 1), "\x01\x1f\x7f", "\\u0000", "a/b\\\"c",
    "${1000.account_token}", "0", "-1", "1e400", "-0", "2147483648", "-2147483649", "9223372036854775808",
    "0200", "200.0", " 12abc", "YES", "true", "null", "{", "{\"a\":", "[1,2", "{}", "[]", "{\"a\":[{}]}",
    "[[[[[[[[[[]]]]]]]]]]",
};

// The table's size is part of the draw: with these ten entries byte 10 picks index 0, with eleven
// it would pick index 10.
const int64_t kAwkwardIntegers[] = {
    0, 1, -1, 200, 2147483647, 2147483648LL, -2147483648LL, -2147483649LL,
    std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
};

std::string awkwardText(FuzzInput& in) {
  constexpr size_t count = sizeof kAwkwardTexts / sizeof kAwkwardTexts[0];
  return std::string(kAwkwardTexts[in.below(count)]);
}

// `choices` must not be empty: below(0) gives 0, which would then index past the end.
std::string pick(FuzzInput& in, const std::vector<std::string>& choices) {
  return choices[in.below(static_cast<uint32_t>(choices.size()))];
}

// When the shape has keys, three draws in four use one; the others give an awkward text or up to
// 12 raw bytes.
std::string key(FuzzInput& in, const ValueShape& shape) {
  if (!shape.keys.empty() && in.below(4) != 0) return pick(in, shape.keys);
  return in.flag() ? awkwardText(in) : in.bytes(12);
}

}  // namespace

std::string makeText(FuzzInput& in, const ValueShape& shape, int depth) {
  switch (in.below(6)) {
    case 0:
      if (!shape.texts.empty()) return pick(in, shape.texts);
      [[fallthrough]];
    case 1: return awkwardText(in);
    case 2: return std::to_string(static_cast<int64_t>(in.raw64()));
    case 3:
      if (depth < shape.maxDepth) {
        // A nested parameter set as the game sends it: JSON in a text.
        const Value nested = makeValue(in, shape, depth + 1);
        // A value that cannot be written as JSON falls through to raw bytes, read from after those
        // the nested value used.
        if (std::optional<std::string> json = platform::json::writeCompact(nested)) {
          if (in.flag()) return *json;
          // The + 1 makes the full length a possible cut: a text of 10 bytes is cut to 0 to 10.
          return json->substr(0, in.below(static_cast<uint32_t>(json->size()) + 1));
        }
      }
      [[fallthrough]];
    default: return in.bytes(24);
  }
}

Dictionary makeDictionary(FuzzInput& in, const ValueShape& shape, int depth) {
  Dictionary dictionary;
  const uint32_t count = in.below(static_cast<uint32_t>(shape.maxItems) + 1);
  for (uint32_t i = 0; i < count && !in.empty(); ++i) {
    // The key is read in its own statement because C++ leaves the evaluation order of arguments
    // open; read inside the call, the same bytes could give another key and value.
    std::string name = key(in, shape);
    dictionary.set(std::move(name), makeValue(in, shape, depth + 1));
  }
  return dictionary;
}

Value makeValue(FuzzInput& in, const ValueShape& shape, int depth) {
  // Containers only while depth allows; texts are the most common leaf, as in game parameters.
  const uint32_t kinds = depth < shape.maxDepth ? 16 : 13;
  // At the depth limit the draw is 0 to 12, which rules out the containers at 13 to 15. Numbers 9
  // to 12 have no case and reach the default, so texts get 4 draws of 16, or 4 of 13 at the limit.
  switch (in.below(kinds)) {
    // A used-up input draws 0 and ends here, with no further reads.
    case 0: return Value();
    case 1: return Value::null();
    case 2: return Value(in.flag());
    case 3: {
      constexpr size_t count = sizeof kAwkwardIntegers / sizeof kAwkwardIntegers[0];
      if (in.flag()) return Value(static_cast<long long>(kAwkwardIntegers[in.below(count)]));
      return Value(static_cast<long long>(in.raw64()));
    }
    case 4: return Value(in.floating());
    case 5: {
      const std::string digits = in.bytes(40);
      // Raw bytes seldom spell a number, so a failed parse takes a decimal from the next eight
      // bytes instead.
      if (std::optional<platform::Decimal> decimal = platform::Decimal::parse(digits)) return Value(*decimal);
      return Value(platform::Decimal(static_cast<int64_t>(in.raw64())));
    }
    case 6: {
      const std::string bytes = in.bytes(16);
      return Value(Data(bytes.begin(), bytes.end()));
    }
    case 7: return Value(platform::Date{in.floating()});
    case 8: return Value(platform::Url{makeText(in, shape, depth)});
    case 13: {
      Array array;
      const uint32_t count = in.below(static_cast<uint32_t>(shape.maxItems) + 1);
      for (uint32_t i = 0; i < count && !in.empty(); ++i) array.push_back(makeValue(in, shape, depth + 1));
      return Value(std::move(array));
    }
    // Passes its own depth on, since makeDictionary adds the one for the members.
    case 14: return Value(makeDictionary(in, shape, depth));
    case 15: {
      platform::Record record;
      record.className = in.flag() ? "ZQOrderModel" : in.bytes(12);
      record.fields = makeDictionary(in, shape, depth);
      return Value(std::move(record));
    }
    default: return Value(makeText(in, shape, depth));
  }
}

namespace {

// Treats 0.0 and -0.0 as the same, and any NaN as equal to any other, whatever their bits.
bool sameNumber(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Walks both dictionaries in step, so members must match in iteration order too. The size check
// comes first because the loop tests only the end of `a`; a shorter `b` would be read past its
// end.
bool identicalDictionaries(const Dictionary& a, const Dictionary& b) {
  if (a.size() != b.size()) return false;
  auto other = b.begin();
  for (const auto& [name, member] : a) {
    if (name != other->first || !identical(member, other->second)) return false;
    ++other;
  }
  return true;
}

}  // namespace

bool identical(const Value& a, const Value& b) {
  // Kinds must match before any accessor is dereferenced below. It also means that an integer 1
  // and a floating 1.0 are not identical.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::kFloating: return sameNumber(*a.floating(), *b.floating());
    case Value::Kind::kDate: return sameNumber(a.date()->secondsSince1970, b.date()->secondsSince1970);
    case Value::Kind::kArray: {
      const Array& left = *a.array();
      const Array& right = *b.array();
      if (left.size() != right.size()) return false;
      for (size_t i = 0; i < left.size(); ++i) {
        if (!identical(left[i], right[i])) return false;
      }
      return true;
    }
    case Value::Kind::kDictionary: return identicalDictionaries(*a.dictionary(), *b.dictionary());
    case Value::Kind::kRecord:
      return a.record()->className == b.record()->className &&
             identicalDictionaries(a.record()->fields, b.record()->fields);
    // Only kinds that can hold a floating number or other values need their own case; for the
    // others Value's equality decides.
    default: return a == b;
  }
}

// Stops at the first match, testing a field's name before its value. `test` is a plain function
// pointer, so a lambda passed here cannot capture anything.
bool anyText(const Value& value, bool (*test)(const std::string& text)) {
  auto inFields = [test](const Dictionary& fields) {
    for (const auto& [name, member] : fields) {
      if (test(name) || anyText(member, test)) return true;
    }
    return false;
  };
  switch (value.kind()) {
    case Value::Kind::kText: return test(*value.text());
    case Value::Kind::kUrl: return test(value.url()->text);
    case Value::Kind::kArray:
      for (const Value& element : *value.array()) {
        if (anyText(element, test)) return true;
      }
      return false;
    case Value::Kind::kDictionary: return inFields(*value.dictionary());
    case Value::Kind::kRecord: return test(value.record()->className) || inFields(value.record()->fields);
    default: return false;
  }
}

std::string show(const Value& value) {
  std::string text = value.describe();
  constexpr size_t kLimit = 2000;
  // The limit counts bytes before the dots: a description of 2500 bytes comes out as 2003.
  if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
  return text;
}

}  // namespace fuzz
