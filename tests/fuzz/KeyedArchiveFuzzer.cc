// The keyed-archive decoder. The input is decoded as an archive, which must give a value or a
// reason; a decoded value must encode and decode again unchanged. The input also describes a
// value of every kind (records, decimals, texts that are not UTF-8 ...), which must survive
// encoding and decoding without loss. Both values are printed as a log line prints them.

#include <cstdint>
#include <string>

#include "platform/KeyedArchive.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzValues.h"

namespace {

using platform::Value;

void checkRoundTrip(const Value& value) {
  value.describe();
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
