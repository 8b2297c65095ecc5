#pragma once
// Values for fuzz targets: a builder that turns input bytes into a Value tree of every kind
// (texts that are not UTF-8, texts holding JSON, numbers at their limits, records ...), and the
// comparisons the targets' round-trip checks need.
// Thread-safety: stateless functions.

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "tests/fuzz/FuzzInput.h"

namespace fuzz {

struct ValueShape {
  int maxDepth = 5;
  size_t maxItems = 6;
  // Dictionary keys and texts to prefer, so that targets reach the keys their code reads.
  std::vector<std::string> keys;
  std::vector<std::string> texts;
};

platform::Value makeValue(FuzzInput& in, const ValueShape& shape, int depth = 0);
platform::Dictionary makeDictionary(FuzzInput& in, const ValueShape& shape, int depth = 0);
// A text: raw bytes (perhaps not UTF-8), one of the shape's, a number spelt out, or the JSON text
// of a nested value (whole or cut short).
std::string makeText(FuzzInput& in, const ValueShape& shape, int depth = 0);

// Deep equality in which a NaN equals a NaN (Value's own equality says no).
bool identical(const platform::Value& a, const platform::Value& b);

// Whether `test` holds for a text, a URL's text, a dictionary key or a record's class name or
// field name anywhere in `value`.
bool anyText(const platform::Value& value, bool (*test)(const std::string& text));

// Short printable text of a value for failure reports.
std::string show(const platform::Value& value);

}  // namespace fuzz
