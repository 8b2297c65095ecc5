#pragma once
// The origin of a page: the scheme, host and port that a browser compares to tell one site
// from another.
//
// Contract: of() parses an absolute URL (RFC 3986, through libcurl's URL parser); scheme and
// host are lower-cased and a missing port is the scheme's default (http 80, https 443). A URL
// without a scheme or host has no origin.
// Thread-safety: plain value; of() is stateless.

#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace platform {

struct UrlOrigin {
  std::string scheme;
  std::string host;
  long port = 0;

  static std::optional<UrlOrigin> of(const Url& url);

  // "scheme://host", with ":port" unless it is the scheme's default; what logs show.
  std::string text() const;

  bool operator==(const UrlOrigin&) const = default;
};

}  // namespace platform
