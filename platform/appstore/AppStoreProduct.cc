#include "platform/appstore/AppStoreProduct.h"

namespace platform {
namespace {

constexpr const char* kDefaultLocale = "en_US@currency=USD";
constexpr const char* kDefaultSymbol = "$";

std::optional<Decimal> readPrice(const Value& price) {
  if (const std::string* text = price.text()) return Decimal::parse(*text);
  if (const Decimal* decimal = price.decimal()) return *decimal;
  if (const int64_t* integer = price.integer()) return Decimal(*integer);
  return std::nullopt;
}

bool fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

// An optional text member: absent is fine, anything but text is not.
bool readText(const Value& entry, const char* key, std::optional<std::string>* out,
              std::string* error) {
  const Value& value = entry[key];
  if (value.isAbsent()) return true;
  const std::string* text = value.text();
  if (text == nullptr) return fail(error, std::string("\"") + key + "\" is not a text");
  *out = *text;
  return true;
}

}  // namespace

std::optional<AppStoreProduct> AppStoreProduct::fromCatalogueEntry(const Value& entry,
                                                                   std::string* error) {
  if (!entry.isDictionary()) {
    fail(error, "a catalogue entry is not a dictionary");
    return std::nullopt;
  }
  const std::string* identifier = entry["productIdentifier"].text();
  if (identifier == nullptr || identifier->empty()) {
    fail(error, "a catalogue entry has no \"productIdentifier\"");
    return std::nullopt;
  }
  const std::optional<Decimal> price = readPrice(entry["price"]);
  if (!price) {
    fail(error, "\"" + *identifier + "\" has no exact decimal \"price\"");
    return std::nullopt;
  }
  std::optional<std::string> locale, symbol, title, description;
  if (!readText(entry, "priceLocale", &locale, error) ||
      !readText(entry, "currencySymbol", &symbol, error) ||
      !readText(entry, "localizedTitle", &title, error) ||
      !readText(entry, "localizedDescription", &description, error)) {
    if (error != nullptr) *error = "\"" + *identifier + "\": " + *error;
    return std::nullopt;
  }
  AppStoreProduct product;
  product.productIdentifier = *identifier;
  product.price = *price;
  if (locale) {
    product.priceLocale = {*locale, symbol};
  } else {
    product.priceLocale = {kDefaultLocale, symbol ? symbol : std::string(kDefaultSymbol)};
  }
  product.localizedTitle = title.value_or("");
  product.localizedDescription = description.value_or("");
  return product;
}

}  // namespace platform
