#pragma once
// A product of the App Store stand-in, as a products request answers it: identifier, exact
// price, the storefront's price locale and the localized texts.
// Thread-safety: a plain value type.

#include <optional>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/Value.h"

namespace platform {

// The locale a price is shown in.
struct AppStorePriceLocale {
  // Such as "en_US@currency=USD": the currency code follows "currency=".
  std::string localeIdentifier;
  // Such as "$"; none when the locale gives no symbol.
  std::optional<std::string> currencySymbol;

  bool operator==(const AppStorePriceLocale&) const = default;
};

struct AppStoreProduct {
  std::string productIdentifier;
  Decimal price;
  AppStorePriceLocale priceLocale;
  std::string localizedTitle;
  std::string localizedDescription;

  // A product from one entry of the device's catalogue:
  //   {"productIdentifier": text (required, not empty), "price": exact decimal text such as
  //    "0.99" (an integer or decimal number is taken too; a floating number is refused, since
  //    it may not be exact), "priceLocale": text, "currencySymbol": text,
  //    "localizedTitle": text, "localizedDescription": text}
  // Without "priceLocale" the product is priced in "en_US@currency=USD" with symbol "$"
  // unless "currencySymbol" says otherwise; with a "priceLocale" the symbol is only what
  // "currencySymbol" gives. nullopt, with the reason in `error`, for an unusable entry.
  static std::optional<AppStoreProduct> fromCatalogueEntry(const Value& entry, std::string* error);

  bool operator==(const AppStoreProduct&) const = default;
};

}  // namespace platform
