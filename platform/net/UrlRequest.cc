/*
 * Keeps a request's header fields free of duplicates when they are set through setValue().
 */
#include "platform/net/UrlRequest.h"

#include <strings.h>

#include <algorithm>

namespace platform {
namespace {

bool sameField(std::string_view a, std::string_view b) {
  // Sizes are compared first, since strncasecmp() alone would accept a mere prefix of the longer
  // name.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

void UrlRequest::setValue(std::string value, std::string field) {
  auto it = std::find_if(headerFields.begin(), headerFields.end(),
                         [&](const auto& entry) { return sameField(entry.first, field); });
  if (it != headerFields.end()) {
    // The field keeps its position and the spelling it was first given.
    it->second = std::move(value);
  } else {
    headerFields.emplace_back(std::move(field), std::move(value));
  }
}

}  // namespace platform
