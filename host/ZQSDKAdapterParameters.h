#pragma once
// How the adapter's operations read the game's parameter dictionary, the same in every one:
// a key is looked up safely (a missing key, or parameters that are no dictionary, give none),
// then taken as is, as a 32-bit integer, a double or JSON text.
// Thread-safety: a value type (it keeps its own copy); share it read-only.

#include <cstdint>
#include <string_view>

#include "platform/base/Value.h"

class ZQSDKAdapterParameters {
 public:
  explicit ZQSDKAdapterParameters(const platform::Value& params) : params_(params) {}

  // The value unchanged, none included.
  platform::Value value(std::string_view key) const;
  // The value's 32-bit integer value, from text or numbers alike (none gives 0; values beyond the
  // 32-bit range clamp), widened for the facade. Throws std::invalid_argument for a value that
  // has no number in it (null, a dictionary, an array, data ...), so the operation goes no
  // further.
  int64_t intValue(std::string_view key) const;
  // The value's signed 64-bit integer value, unclamped; throws as intValue.
  int64_t int64Value(std::string_view key) const;
  // The value's double value, from text or numbers alike (none gives 0); throws as intValue.
  double doubleValue(std::string_view key) const;
  // The object the JSON text holds; an empty dictionary for empty or invalid text.
  platform::Value json(std::string_view key) const;
  // A copy of the dictionary the JSON text holds (empty for empty or invalid text). Throws
  // std::invalid_argument when the text holds a list.
  platform::Dictionary jsonDictionary(std::string_view key) const;
  // Stores `answer` under the key the at-once entry passes as "UserDefault_Key"; nothing when
  // the answer is none or the key missing or empty.
  void answerAtOnce(const platform::Value& answer) const;

 private:
  // The value under `key` when it has a number in it; throws otherwise.
  platform::Value numeric(std::string_view key) const;

  const platform::Value params_;
};
