#pragma once
// Keyed archive: any Value, records included, to bytes and back without loss. The bytes are a
// binary property list of the value tree in which each node is tagged with its kind, so absent,
// null, decimal, URL and records (with their class name) survive the round trip.
// Thread-safety: stateless functions.

#include <string>

#include "platform/base/Value.h"

namespace platform::archive {

Data encode(const Value& value);
// Absent and `error` set for bytes that are not an archive of this format.
Value decode(const Data& bytes, std::string* error = nullptr);

}  // namespace platform::archive
