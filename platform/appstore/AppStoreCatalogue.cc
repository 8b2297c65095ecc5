/*
 * Builds the list of sellable products from a device setting and looks them up by identifier.
 * fromDevice() picks the setting or the default, and the constructor turns each entry into a
 * product or logs why it was left out. The default passes through the same parsing as a device's
 * own setting.
 */
#include "platform/appstore/AppStoreCatalogue.h"

#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

Dictionary dollarProduct(const char* identifier, const char* price, const char* title) {
  return Dictionary{{"productIdentifier", identifier},
                    {"price", price},
                    {"priceLocale", "en_US@currency=USD"},
                    {"currencySymbol", "$"},
                    {"localizedTitle", title},
                    {"localizedDescription", title}};
}

}  // namespace

AppStoreCatalogue AppStoreCatalogue::fromDevice() {
  const Value setting = Device::current().setting("appStoreCatalogue");
  // Only an absent setting selects the default. One that is present but malformed still goes to
  // the constructor, so it gives an empty store.
  return AppStoreCatalogue(setting.isAbsent() ? defaultSetting() : setting);
}

Value AppStoreCatalogue::defaultSetting() {
  return Array{dollarProduct("sarvendel.gems.60", "0.99", "60 Gems"),
               dollarProduct("sarvendel.gems.300", "4.99", "300 Gems"),
               dollarProduct("sarvendel.gems.980", "14.99", "980 Gems")};
}

AppStoreCatalogue::AppStoreCatalogue(const Value& setting) {
  const Array* entries = setting.array();
  if (entries == nullptr) {
    systemLog("AppStore: the catalogue setting is not an array; the store sells nothing");
    return;
  }
  for (const Value& entry : *entries) {
    std::string error;
    std::optional<AppStoreProduct> product = AppStoreProduct::fromCatalogueEntry(entry, &error);
    if (!product) {
      systemLog("AppStore: catalogue entry skipped: " + error);
    } else if (find(product->productIdentifier) != nullptr) {
      systemLog("AppStore: catalogue entry skipped: \"" + product->productIdentifier +
                "\" is listed twice");
    } else {
      products_.push_back(std::move(*product));
    }
  }
}

// The pointer refers into this catalogue's own list, so it must not outlive the catalogue.
const AppStoreProduct* AppStoreCatalogue::find(std::string_view productIdentifier) const {
  for (const AppStoreProduct& product : products_) {
    if (product.productIdentifier == productIdentifier) return &product;
  }
  return nullptr;
}

}  // namespace platform
