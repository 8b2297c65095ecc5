// The property-list reader, XML and binary. The input is read as a property list, which must be
// accepted or refused with a reason; what was read must be writable in both formats (unless it
// holds a text that is not UTF-8 or holds NUL) and read back the same. The input also describes
// a value of every kind, which must be writable exactly when a property list can hold it and
// then read back the same (a decimal as its text). Dates travel in microseconds and, in XML, in
// whole seconds, and XML keeps reals to the precision of its text, so those compare within that.
// Every value read is printed as a log line prints it.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Utf8.h"
#include "platform/codec/PropertyList.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzValues.h"

namespace {

using platform::Value;
using platform::plist::Format;

bool close(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (a == b) return true;
  return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

// `read` is what reading the list written from `written` in `format` gave.
bool readsBackAs(const Value& written, const Value& read, Format format) {
  const bool xml = format == Format::kXml;
  if (const platform::Decimal* decimal = written.decimal()) return read == Value(decimal->toString());
  if (written.kind() != read.kind()) return false;
  switch (written.kind()) {
    case Value::Kind::kFloating: return close(*written.floating(), *read.floating(), xml ? 1e-15 : 0);
    case Value::Kind::kDate: {
      // libplist hands dates over in whole microseconds (each way), XML keeps whole seconds, and
      // in the last second before 2001 libplist's split of the time loses its sign.
      const double since2001 = written.date()->secondsSince1970 - 978307200;
      const double tolerance = since2001 > -1 && since2001 < 0 ? 2 : xml ? 1 : 1e-5;
      return std::fabs(written.date()->secondsSince1970 - read.date()->secondsSince1970) <= tolerance;
    }
    case Value::Kind::kArray: {
      const platform::Array& a = *written.array();
      const platform::Array& b = *read.array();
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!readsBackAs(a[i], b[i], format)) return false;
      }
      return true;
    }
    case Value::Kind::kDictionary: {
      const platform::Dictionary& a = *written.dictionary();
      const platform::Dictionary& b = *read.dictionary();
      if (a.size() != b.size()) return false;
      for (const auto& [key, member] : a) {
        const Value* other = b.find(key);
        if (other == nullptr || !readsBackAs(member, *other, format)) return false;
      }
      return true;
    }
    default: return written == read;
  }
}

bool unwritableText(const std::string& text) {
  return !platform::isValidUtf8(text) || text.find('\0') != std::string::npos;
}

bool holdsNoPlistKind(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kAbsent:
    case Value::Kind::kNull:
    case Value::Kind::kUrl:
    case Value::Kind::kRecord: return true;
    case Value::Kind::kDate: {
      // Whole seconds from 2001 must fit the format's 32 bits.
      const double since2001 = std::floor(value.date()->secondsSince1970 - 978307200);
      return !(since2001 >= -2147483648.0 && since2001 <= 2147483647.0);
    }
    case Value::Kind::kArray:
      for (const Value& element : *value.array()) {
        if (holdsNoPlistKind(element)) return true;
      }
      return false;
    case Value::Kind::kDictionary:
      for (const auto& [key, member] : *value.dictionary()) {
        if (holdsNoPlistKind(member)) return true;
      }
      return false;
    default: return false;
  }
}

void checkWrites(const Value& value, bool expectWritable) {
  for (const Format format : {Format::kBinary, Format::kXml}) {
    const char* name = format == Format::kXml ? "XML" : "binary";
    std::string error;
    const std::optional<platform::Data> bytes = platform::plist::write(value, format, &error);
    fuzz::require(
        bytes.has_value() == expectWritable,
        std::string(name) + (bytes ? ": an unwritable value was written" : ": a writable value was refused"),
        [&] { return fuzz::show(value) + " / " + error; });
    if (!bytes) {
      fuzz::require(!error.empty(), "a refusal without a reason");
      continue;
    }
    std::string readError;
    const Value read = platform::plist::read(*bytes, &readError);
    fuzz::require(readsBackAs(value, read, format),
                  std::string(name) + ": the written list reads back different",
                  [&] { return fuzz::show(value) + "\n  read: " + fuzz::show(read) + " / " + readError; });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const Value read = platform::plist::read(platform::Data(data, data + size), &error);
  if (read.isAbsent()) {
    fuzz::require(!error.empty(), "a list refused without a reason");
  } else {
    read.describe();
    checkWrites(read, !fuzz::anyText(read, unwritableText) && !holdsNoPlistKind(read));
  }

  fuzz::FuzzInput in(data, size);
  const Value value = fuzz::makeValue(in, fuzz::ValueShape{});
  checkWrites(value, !fuzz::anyText(value, unwritableText) && !holdsNoPlistKind(value));
  return 0;
}
