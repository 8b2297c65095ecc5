#include "platform/net/UrlOrigin.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One part of a parsed URL; nullopt when the URL lacks it.
std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  // On success libcurl allocates the text, which is copied and then released with curl_free().
  if (curl_url_get(handle, which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string value(text);
  curl_free(text);
  return value;
}

long defaultPort(const std::string& scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  // Any other scheme has no known default; 0 stands for that, and text() then shows no port.
  return 0;
}

}  // namespace

std::optional<UrlOrigin> UrlOrigin::of(const Url& url) {
  CURLU* handle = curl_url();
  std::optional<UrlOrigin> origin;
  // Without CURLU_NON_SUPPORT_SCHEME, libcurl would also refuse schemes it cannot fetch.
  if (curl_url_set(handle, CURLUPART_URL, url.text.c_str(), CURLU_NON_SUPPORT_SCHEME) ==
      CURLUE_OK) {
    std::optional<std::string> scheme = part(handle, CURLUPART_SCHEME);
    std::optional<std::string> host = part(handle, CURLUPART_HOST);
    // A URL can parse and still have an empty host; it gets no origin.
    if (scheme && host && !host->empty()) {
      origin = UrlOrigin{lowerCase(*scheme), lowerCase(*host), 0};
      std::optional<std::string> port = part(handle, CURLUPART_PORT);
      origin->port = port ? std::strtol(port->c_str(), nullptr, 10) : defaultPort(origin->scheme);
    }
  }
  curl_url_cleanup(handle);
  return origin;
}

std::string UrlOrigin::text() const {
  std::string out = scheme;
  out += "://";
  out += host;
  if (port != defaultPort(scheme)) out += ":" + std::to_string(port);
  return out;
}

}  // namespace platform
