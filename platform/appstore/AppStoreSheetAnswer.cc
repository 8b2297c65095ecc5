#include "platform/appstore/AppStoreSheetAnswer.h"

#include <array>
#include <cmath>
#include <utility>

namespace platform {
namespace {

using Kind = AppStoreSheetAnswer::Kind;

constexpr std::array<std::pair<Kind, const char*>, 6> kNames{{
    {Kind::kBuy, "buy"},
    {Kind::kCancel, "cancel"},
    {Kind::kFail, "fail"},
    {Kind::kDefer, "defer"},
    {Kind::kDisabled, "disabled"},
    {Kind::kHold, "hold"},
}};

const char* nameOf(Kind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return "buy";
}

std::optional<Kind> kindNamed(const std::string& name) {
  for (const auto& [kind, n] : kNames) {
    if (name == n) return kind;
  }
  return std::nullopt;
}

std::optional<AppStoreSheetAnswer> refuse(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<AppStoreSheetAnswer> AppStoreSheetAnswer::fromValue(const Value& value,
                                                                  std::string* error) {
  const Value& name = value.isDictionary() ? value["answer"] : value;
  const std::string* text = name.text();
  if (text == nullptr) return refuse(error, "a sheet answer names no answer");
  const std::optional<Kind> kind = kindNamed(*text);
  if (!kind) return refuse(error, "unknown sheet answer \"" + *text + "\"");

  AppStoreSheetAnswer answer;
  answer.kind = *kind;
  if (!value.isDictionary()) return answer;

  if (const Value& code = value["code"]; !code.isAbsent()) {
    if (!code.isInteger()) return refuse(error, "a sheet answer's \"code\" is not an integer");
    answer.code = *code.integer();
  }
  if (const Value& after = value["after"]; !after.isAbsent()) {
    if (!after.isNumber() || after.isBoolean() || !std::isfinite(after.doubleValue()) ||
        after.doubleValue() < 0) {
      return refuse(error, "a sheet answer's \"after\" is not a number of seconds");
    }
    answer.afterSeconds = after.doubleValue();
  }
  if (const Value& then = value["then"]; !then.isAbsent()) {
    if (answer.kind != Kind::kDefer) return refuse(error, "only \"defer\" takes a \"then\"");
    std::optional<AppStoreSheetAnswer> approval = fromValue(then, error);
    if (!approval) return std::nullopt;
    if (approval->kind != Kind::kBuy && approval->kind != Kind::kCancel &&
        approval->kind != Kind::kFail) {
      return refuse(error, "a deferral ends only in \"buy\", \"cancel\" or \"fail\"");
    }
    answer.then = std::make_shared<const AppStoreSheetAnswer>(std::move(*approval));
  }
  return answer;
}

Value AppStoreSheetAnswer::toValue() const {
  Dictionary value{{"answer", nameOf(kind)},
                   {"code", static_cast<long long>(code)},
                   {"after", afterSeconds}};
  if (then) value.set("then", then->toValue());
  return value;
}

bool AppStoreSheetAnswer::operator==(const AppStoreSheetAnswer& other) const {
  if (kind != other.kind || code != other.code || afterSeconds != other.afterSeconds) return false;
  if (!then || !other.then) return !then && !other.then;
  return *then == *other.then;
}

}  // namespace platform
