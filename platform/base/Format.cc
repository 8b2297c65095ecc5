/*
 * Expands a format string against a list of Values in one pass from left to right. Each directive
 * is rebuilt from its flags, width and precision, given a length modifier that suits the widened
 * argument, and handed to snprintf with that single argument. Arguments are taken in order, and
 * only by directives that print one, so "%%" and unknown conversions leave the next argument in
 * place.
 */
#include "platform/base/Format.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// snprintf reports the full length even when it truncates, so a result of 128 characters or more
// is formatted again into a buffer of exactly that length plus the terminator.
std::string printfOne(const std::string& directive, auto value) {
  char buffer[128];
  int length = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof buffer) return std::string(buffer, length);
  std::vector<char> large(length + 1);
  std::snprintf(large.data(), large.size(), directive.c_str(), value);
  return std::string(large.data(), length);
}

}  // namespace

std::string formatList(std::string_view format, std::initializer_list<Value> arguments) {
  static const Value kAbsent;
  auto next = arguments.begin();
  // At the end of the list this returns the absent value without advancing, so a missing argument
  // prints 0 for "%d" and nothing is read past the list.
  auto take = [&]() -> const Value& { return next == arguments.end() ? kAbsent : *next++; };

  std::string out;
  out.reserve(format.size() + 32);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A '%' that is the last character has no conversion and is copied as text.
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    size_t start = i++;
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    if (format[i] == '@') {
      out += take().describe();
      continue;
    }
    // flags, width, precision
    std::string directive = "%";
    // Length modifiers are skipped after these two loops, because integers are widened to long
    // long below: "%-5ld" becomes "%-5lld".
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
      directive += format[i++];
    while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.'))
      directive += format[i++];
    while (i < format.size() && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos) ++i;
    // The text ended inside a directive, so what was read of it is copied unchanged.
    if (i == format.size()) {
      out.append(format.substr(start));
      break;
    }
    char conversion = format[i];
    switch (conversion) {
      case 'd': case 'i':
        out += printfOne(directive + "lld", static_cast<long long>(take().integerValue()));
        break;
      case 'u': case 'x': case 'X': case 'o':
        out += printfOne(directive + "ll" + conversion,
                         static_cast<unsigned long long>(take().integerValue()));
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        out += printfOne(directive + conversion, take().doubleValue());
        break;
      case 's': {
        const Value& value = take();
        // The conditional yields a temporary string that lives to the end of the full expression,
        // so c_str() stays valid throughout printfOne.
        out += printfOne(directive + 's', (value.isText() ? *value.text() : value.describe()).c_str());
        break;
      }
      case 'c':
        out += printfOne(directive + 'c', static_cast<int>(take().integerValue()));
        break;
      case 'p':
        out += "0x" + printfOne(directive + "llx", static_cast<unsigned long long>(take().integerValue()));
        break;
      default:
        out.append(format.substr(start, i - start + 1));
    }
  }
  return out;
}

}  // namespace platform
