/*
 * Replaces reference texts in an object's members with values from earlier messages.
 * resolveReferences() walks the members, parseReference() decides whether a text is a reference,
 * and lookUp() fetches the last result of that type from the inbox and parses it anew. The input
 * object is left alone; a new one is built in the same order.
 */
#include "runtime/ScriptReference.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace runtime {
namespace {

struct Reference {
  int64_t type = 0;
  std::string key;
};

// "${3002.order_id}" -> {3002, "order_id"}.
std::optional<Reference> parseReference(std::string_view text) {
  if (!text.starts_with("${") || !text.ends_with("}")) return std::nullopt;
  const std::string_view inner = text.substr(2, text.size() - 3);
  // The first dot splits, so "${3002.a.b}" asks for key "a.b"; an empty key is no reference.
  const size_t dot = inner.find('.');
  if (dot == std::string_view::npos || dot + 1 == inner.size()) return std::nullopt;
  Reference reference;
  const auto [end, error] = std::from_chars(inner.data(), inner.data() + dot, reference.type);
  // The number must fill everything before the dot, so "${30x.id}" is rejected.
  if (error != std::errc() || end != inner.data() + dot) return std::nullopt;
  reference.key = std::string(inner.substr(dot + 1));
  return reference;
}

std::optional<std::string> lookUp(const Reference& reference, GameInbox& inbox) {
  const std::optional<std::string> result = inbox.lastResult(reference.type);
  if (!result) return std::nullopt;
  const std::optional<JsonValue> json = parseJson(*result);
  const JsonValue* entry = json ? json->find(reference.key) : nullptr;
  if (entry == nullptr) return std::nullopt;
  return entry->isString() ? entry->text() : writeJson(*entry);
}

}  // namespace

JsonValue resolveReferences(const JsonValue& object, GameInbox& inbox, std::vector<std::string>& unresolved) {
  if (!object.isObject()) return object;
  std::vector<JsonValue::Member> members;
  members.reserve(object.members().size());
  for (const auto& [name, value] : object.members()) {
    const std::optional<Reference> reference = value.isString() ? parseReference(value.text()) : std::nullopt;
    if (!reference) {
      members.emplace_back(name, value);
      continue;
    }
    std::optional<std::string> resolved = lookUp(*reference, inbox);
    // The member stays, with an empty text, and repeated references are listed each time.
    if (!resolved) unresolved.push_back(value.text());
    members.emplace_back(name, JsonValue::string(resolved.value_or("")));
  }
  return JsonValue::object(std::move(members));
}

}  // namespace runtime
