#include "tools/publisher-sim/FormBody.h"

#include <optional>
#include <vector>

#include "platform/base/Utf8.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (k + 2 >= text.size()) return std::nullopt;
      const int high = hexDigit(text[k + 1]);
      const int low = hexDigit(text[k + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      k += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// "a[b][]" gives base "a" and segments {"b", ""}; nullopt when the brackets are malformed.
struct KeyPath {
  std::string base;
  std::vector<std::string> segments;
};

std::optional<KeyPath> splitKey(const std::string& key) {
  const size_t open = key.find('[');
  if (open == std::string::npos) return KeyPath{key, {}};
  KeyPath path{key.substr(0, open), {}};
  if (path.base.empty()) return std::nullopt;
  size_t at = open;
  while (at < key.size()) {
    if (key[at] != '[') return std::nullopt;
    const size_t close = key.find(']', at);
    if (close == std::string::npos) return std::nullopt;
    std::string segment = key.substr(at + 1, close - at - 1);
    if (segment.find('[') != std::string::npos) return std::nullopt;
    path.segments.push_back(std::move(segment));
    at = close + 1;
  }
  return path;
}

// Places `value` under `segments` inside `node`; false on a conflict with what is there.
bool place(platform::Value& node, const std::vector<std::string>& segments, size_t depth,
           std::string value) {
  const std::string& segment = segments[depth];
  const bool last = depth + 1 == segments.size();
  if (segment.empty()) {
    // Array elements are leaves: the bracket form cannot tell apart the members of
    // dictionaries inside an array.
    if (!last) return false;
    if (node.isAbsent()) node = platform::Array{};
    if (!node.isArray()) return false;
    node.array()->emplace_back(std::move(value));
    return true;
  }
  if (node.isAbsent()) node = platform::Dictionary{};
  platform::Dictionary* members = node.dictionary();
  if (members == nullptr) return false;
  platform::Value* child = members->find(segment);
  if (last) {
    if (child != nullptr) return false;
    members->set(segment, std::move(value));
    return true;
  }
  if (child == nullptr) {
    platform::Value fresh;
    if (!place(fresh, segments, depth + 1, std::move(value))) return false;
    members->set(segment, std::move(fresh));
    return true;
  }
  return place(*child, segments, depth + 1, std::move(value));
}

}  // namespace

FormBody::Result FormBody::parse(std::string_view text) {
  platform::Dictionary params;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const size_t equals = pair.find('=');
    const std::optional<std::string> key = decode(pair.substr(0, equals));
    const std::optional<std::string> value =
        decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    if (!key || !value) return std::string("malformed percent-encoding");
    if (key->empty()) return std::string("a parameter without a name");
    if (!platform::isValidUtf8(*key) || !platform::isValidUtf8(*value)) {
      return std::string("a parameter that is not valid UTF-8");
    }
    const std::optional<KeyPath> path = splitKey(*key);
    if (!path) return "malformed parameter name: " + *key;
    if (path->segments.empty()) {
      if (params.contains(path->base)) return "duplicate parameter: " + path->base;
      params.set(path->base, *value);
      continue;
    }
    platform::Value* existing = params.find(path->base);
    if (existing != nullptr) {
      if (!place(*existing, path->segments, 0, *value)) return "conflicting parameter: " + *key;
    } else {
      platform::Value nested;
      if (!place(nested, path->segments, 0, *value)) return "conflicting parameter: " + *key;
      params.set(path->base, std::move(nested));
    }
  }
  return params;
}
