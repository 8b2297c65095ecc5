#pragma once
// A request for a URL session or a web view: the address and header fields of a GET.
// Thread-safety: plain value.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

struct UrlRequest {
  Url url;
  // In the order they were first set; names compare without case, as in HTTP.
  std::vector<std::pair<std::string, std::string>> headerFields;

  explicit UrlRequest(Url address) : url(std::move(address)) {}

  // Sets `field` to `value`, replacing a field of that name.
  void setValue(std::string value, std::string field);
};

}  // namespace platform
