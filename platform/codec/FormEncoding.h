#pragma once
// The application/x-www-form-urlencoded text of request parameters, as the platform's form
// serialiser writes it, for POST bodies and GET query strings alike.
//
// Contract: "key=value" pairs joined by "&". Dictionary keys go in ascending byte order; a
// nested dictionary gives "key[sub]=value" pairs, an array "key[]=value" per element (both
// recursively; an empty one gives nothing). A value is its "%@" text (a text as it is, a
// boolean 1 or 0, a number its decimal text, null "<null>": the text the request signature
// takes). Keys and values are percent-escaped (upper-case hex of their UTF-8 bytes) except
// letters, digits and "-._~?/".
// Thread-safety: stateless.

#include <string>

#include "platform/base/Value.h"

namespace platform {

std::string formEncode(const Dictionary& parameters);

}  // namespace platform
