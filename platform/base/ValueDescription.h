#pragma once
// The "%@" text of a Value (Value::describe()): leaves as the platform prints them, collections
// in the property-list description style ("{\n    key = value;\n}", "(\n    a,\n    b\n)").
// Thread-safety: stateless.

#include <string>

#include "platform/base/Value.h"

namespace platform {

std::string describeValue(const Value& value);

// The shortest text that reads back as `d` ("1.5", "3", "1e+20", "inf").
std::string shortestNumberText(double d);

}  // namespace platform
