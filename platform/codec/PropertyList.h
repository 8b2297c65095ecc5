#pragma once
// Property lists (XML and binary) to and from Value, through libplist.
// Mapping: dict ↔ Dictionary, array ↔ Array, string ↔ text, integer ↔ integer, real ↔ floating,
// boolean ↔ boolean, date ↔ Date, data ↔ Data. Absent, null, decimal, URL and record values
// cannot be written to a plain property list (a decimal is written as its text).
// Thread-safety: stateless functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/AtomicFile.h"
#include "platform/base/Value.h"

namespace platform::plist {

enum class Format { kXml, kBinary };

// Reads either format (detected from the bytes). Absent and `error` set for anything else.
Value read(const Data& bytes, std::string* error = nullptr);
Value readFile(const std::string& path, std::string* error = nullptr);

std::optional<Data> write(const Value& value, Format format, std::string* error = nullptr);
// How far writeFile() goes before it returns (see AtomicFile.h).
using Durability = FileDurability;

// Temporary file beside `path`, rename over it (with fsync first for kDurable). `mode` is the
// file's permission bits.
bool writeFile(const std::string& path, const Value& value, Format format,
               std::string* error = nullptr, unsigned mode = 0644,
               Durability durability = Durability::kDurable);

}  // namespace platform::plist
