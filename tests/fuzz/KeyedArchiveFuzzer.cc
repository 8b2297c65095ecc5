// The keyed-archive decoder. The input is decoded as an archive, which must give a value or a
// reason; a decoded value must encode and decode again unchanged. The input also describes a
// value of every kind (records, decimals, texts that are not UTF-8 ...), which must survive
// encoding and decoding without loss. Both values are printed as a log line prints them, and
// each date in them must print as its time: its UTC calendar second, or beyond the calendar its
// number of seconds.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/codec/KeyedArchive.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzValues.h"

namespace {

using platform::Value;

void checkDateDescription(const platform::Date& date) {
  const std::string text = Value(date).describe();
  long long year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  if (std::sscanf(text.c_str(), "%lld-%d-%d %d:%d:%d +0000%n", &year, &month, &day, &hour, &minute, &second,
                  &consumed) == 6 &&
      consumed == static_cast<int>(text.size())) {
    tm parts{};
    parts.tm_year = static_cast<int>(year - 1900);
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const double printed = static_cast<double>(timegm(&parts));
    fuzz::require(printed == std::floor(date.secondsSince1970), "a date prints as another time",
                  [&] { return text + " for " + Value(date.secondsSince1970).describe(); });
    return;
  }
  fuzz::require(text == Value(date.secondsSince1970).describe(), "a date prints as neither time nor seconds",
                [&] { return text; });
}

void checkDescriptions(const Value& value) {
  value.describe();
  if (const platform::Date* date = value.date()) checkDateDescription(*date);
  if (const platform::Array* array = value.array()) {
    for (const Value& element : *array) checkDescriptions(element);
  }
  const platform::Dictionary* fields = value.isRecord() ? &value.record()->fields : value.dictionary();
  if (fields != nullptr) {
    for (const auto& [key, member] : *fields) checkDescriptions(member);
  }
}

void checkRoundTrip(const Value& value) {
  checkDescriptions(value);
  const platform::Data bytes = platform::archive::encode(value);
  std::string error;
  const Value decoded = platform::archive::decode(bytes, &error);
  fuzz::require(error.empty(), "an encoded value does not decode",
                [&] { return fuzz::show(value) + " / " + error; });
  fuzz::require(fuzz::identical(decoded, value), "an encoded value decodes different",
                [&] { return fuzz::show(value) + "\n  decoded: " + fuzz::show(decoded); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const Value decoded = platform::archive::decode(platform::Data(data, data + size), &error);
  // An archive of an absent value decodes to absent without a reason.
  if (error.empty()) checkRoundTrip(decoded);

  fuzz::FuzzInput in(data, size);
  checkRoundTrip(fuzz::makeValue(in, fuzz::ValueShape{}));
  return 0;
}
