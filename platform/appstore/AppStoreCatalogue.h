#pragma once
// The products the App Store stand-in sells, in the store's own order: the simulated device's
// "appStoreCatalogue" setting, an array of product entries (see AppStoreProduct), or the default
// catalogue when the device has no such setting.
//
// Contract: entries that are not usable products are skipped with one log line each; a setting
// that is not an array gives an empty catalogue and a log line; a later entry with an identifier
// already listed is skipped the same way.
// Thread-safety: an immutable value once built; fromDevice() may be called from any thread.

#include <string_view>
#include <vector>

#include "platform/appstore/AppStoreProduct.h"
#include "platform/base/Value.h"

namespace platform {

class AppStoreCatalogue {
 public:
  // The catalogue of Device::current(), read afresh (so a changed setting shows at once).
  static AppStoreCatalogue fromDevice();
  // Three consumables priced in US dollars: "sarvendel.gems.60" 0.99, "sarvendel.gems.300" 4.99,
  // "sarvendel.gems.980" 14.99.
  static Value defaultSetting();

  explicit AppStoreCatalogue(const Value& setting);

  // nullptr when the catalogue lists no such product.
  const AppStoreProduct* find(std::string_view productIdentifier) const;
  const std::vector<AppStoreProduct>& products() const { return products_; }

 private:
  std::vector<AppStoreProduct> products_;
};

}  // namespace platform
