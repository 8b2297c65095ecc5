#pragma once
// Text formatting with the platform's format directives, so that log lines and texts are written
// exactly as their format strings read: "%@" prints an argument's describe() text, the printf
// directives (%d %ld %lld %i %u %x %f %.0f %s %p %%, with flags, width and precision) print the
// argument as that kind (numbers from text or numbers alike). A missing argument prints as
// absent would; extra arguments are ignored.
// Thread-safety: stateless.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

std::string formatList(std::string_view format, std::initializer_list<Value> arguments);

template <typename... Arguments>
std::string format(std::string_view format, const Arguments&... arguments) {
  return formatList(format, {Value(arguments)...});
}

}  // namespace platform
