/*
 * Reads text from request parameters, builds the answer envelope and checks number text. A failure
 * has a code but no result, and its httpStatus stays 200 unless the caller changes it.
 */
#include "tools/publisher-sim/SimRequest.h"

#include <charconv>

std::string SimRequest::text(std::string_view key) const { return params.get(key).textOr(""); }

SimAnswer SimAnswer::ok(platform::Dictionary result, std::string msg) {
  return {platform::Dictionary{
      {"code", SimCode::kOk}, {"msg", std::move(msg)}, {"result", std::move(result)}}};
}

SimAnswer SimAnswer::failure(int code, std::string msg) {
  return {platform::Dictionary{{"code", code}, {"msg", std::move(msg)}}};
}

int64_t SimAnswer::code() const { return body.get("code").integerValue(); }

std::optional<int64_t> parseWholeNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A leading plus sign or space and an overflowing number are from_chars errors; the end check
  // refuses "12a", where parsing stops after 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isDecimalNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A point needs digits on both sides, so "5." and ".5" fail here; "1.2.3" fails below, as its
  // fraction "2.3" holds a point.
  if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return false;
  const auto digits = [](std::string_view part) {
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  return digits(whole) && digits(fraction);
}
