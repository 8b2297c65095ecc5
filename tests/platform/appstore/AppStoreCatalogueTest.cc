/*
 * Checks how catalogue settings become products. The first tests pass single entries to
 * AppStoreProduct::fromCatalogueEntry(), which gives either a product or nullopt with an error
 * text. The later ones build a whole AppStoreCatalogue, which drops the entries it cannot use,
 * logs a line for each and goes on with the rest. The last test goes through the device's setting,
 * the way fromDevice() finds its entries.
 */
#include "platform/appstore/AppStoreCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/SystemLog.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

// The smallest entry that can be accepted. The price is a Value, so callers can also pass numbers
// and wrong types through it.
Dictionary entry(std::string identifier, Value price) {
  return Dictionary{{"productIdentifier", std::move(identifier)}, {"price", std::move(price)}};
}

TEST(AppStoreProductTest, ReadsEveryMemberOfAFullEntry) {
  const Dictionary full{{"productIdentifier", "gems.60"},
                        {"price", "0.99"},
                        {"priceLocale", "ja_JP@currency=JPY"},
                        {"currencySymbol", "¥"},
                        {"localizedTitle", "60 Gems"},
                        {"localizedDescription", "A handful of gems"}};
  std::string error;
  const std::optional<AppStoreProduct> product = AppStoreProduct::fromCatalogueEntry(full, &error);
  ASSERT_TRUE(product) << error;
  EXPECT_EQ(product->productIdentifier, "gems.60");
  EXPECT_EQ(product->price.toString(), "0.99");
  EXPECT_EQ((product->price * Decimal(1000000)).toString(), "990000");  // exact, no binary rounding
  EXPECT_EQ(product->priceLocale.localeIdentifier, "ja_JP@currency=JPY");
  EXPECT_EQ(product->priceLocale.currencySymbol, "¥");
  EXPECT_EQ(product->localizedTitle, "60 Gems");
  EXPECT_EQ(product->localizedDescription, "A handful of gems");
}

// The locale and the symbol default separately. A symbol alone keeps the US locale, but a locale
// alone leaves the symbol unset: "de_DE@currency=EUR" must not end up with the default "$".
TEST(AppStoreProductTest, PriceLocaleDefaultsToUsDollarsOnlyWhenNoneIsGiven) {
  struct Case {
    Dictionary extra;
    std::string locale;
    std::optional<std::string> symbol;
  } cases[] = {
      {{}, "en_US@currency=USD", "$"},
      {{{"currencySymbol", "US$"}}, "en_US@currency=USD", "US$"},
      {{{"priceLocale", "de_DE@currency=EUR"}}, "de_DE@currency=EUR", std::nullopt},
      {{{"priceLocale", "en_GB"}, {"currencySymbol", "£"}}, "en_GB", "£"},
  };
  for (const Case& c : cases) {
    Dictionary value = entry("p", "1");
    for (const auto& [key, member] : c.extra) value.set(key, member);
    const std::optional<AppStoreProduct> product = AppStoreProduct::fromCatalogueEntry(value, nullptr);
    ASSERT_TRUE(product) << Value(value).describe();
    EXPECT_EQ(product->priceLocale.localeIdentifier, c.locale);
    EXPECT_EQ(product->priceLocale.currencySymbol, c.symbol) << Value(value).describe();
  }
}

// Text, whole numbers and Decimal keep the price exact. A floating-point 0.99 is refused because
// binary cannot hold that value, and a decimal comma is refused rather than read as 4 or 499.
TEST(AppStoreProductTest, TakesExactPricesOnly) {
  struct Case {
    Value price;
    std::optional<std::string> text;  // nullopt: refused
  } cases[] = {
      {"4.99", "4.99"},      {"120", "120"},   {120, "120"},
      {Decimal(7), "7"},     {0.99, std::nullopt}, {"4,99", std::nullopt},
      {"", std::nullopt},    {Value(), std::nullopt}, {true, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<AppStoreProduct> product =
        AppStoreProduct::fromCatalogueEntry(entry("p", c.price), &error);
    if (c.text) {
      ASSERT_TRUE(product) << c.price.describe() << ": " << error;
      EXPECT_EQ(product->price.toString(), *c.text);
    } else {
      EXPECT_FALSE(product) << c.price.describe();
      // The message has to name the member at fault, not just report a failure.
      EXPECT_NE(error.find("price"), std::string::npos) << error;
    }
  }
}

// Optional members may be absent, as entry() shows, but one that is present must be text: a null
// localizedTitle refuses the whole entry instead of counting as missing.
TEST(AppStoreProductTest, RefusesEntriesWithoutAUsableIdentifierOrWithNonTextMembers) {
  const Value cases[] = {
      "gems.60",
      Dictionary{{"price", "1"}},
      entry("", "1"),
      Dictionary{{"productIdentifier", 5}, {"price", "1"}},
      Dictionary{{"productIdentifier", "p"}, {"price", "1"}, {"priceLocale", 1}},
      Dictionary{{"productIdentifier", "p"}, {"price", "1"}, {"localizedTitle", Value::null()}},
  };
  for (const Value& value : cases) {
    std::string error;
    EXPECT_FALSE(AppStoreProduct::fromCatalogueEntry(value, &error)) << value.describe();
    EXPECT_FALSE(error.empty()) << value.describe();
  }
}

TEST(AppStoreCatalogueTest, KeepsTheSettingsOrderAndSkipsUnusableAndRepeatedEntries) {
  // The capture has to exist before the catalogue is built, since the constructor does the
  // logging. The three lines are for "a" (a floating-point price, refused even though 0.5 is exact
  // in binary), the second "b" and "junk".
  ScopedSystemLogCapture log;
  const AppStoreCatalogue catalogue(Array{entry("b", "2"), entry("a", 0.5), entry("c", "3"),
                                          entry("b", "9"), "junk"});
  ASSERT_EQ(catalogue.products().size(), 2u);
  EXPECT_EQ(catalogue.products()[0].productIdentifier, "b");
  EXPECT_EQ(catalogue.products()[1].productIdentifier, "c");
  ASSERT_NE(catalogue.find("b"), nullptr);
  EXPECT_EQ(catalogue.find("b")->price.toString(), "2");  // the first "b" stands
  EXPECT_EQ(catalogue.find("a"), nullptr);
  EXPECT_EQ(catalogue.find("missing"), nullptr);
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST(AppStoreCatalogueTest, ASettingThatIsNoArraySellsNothing) {
  ScopedSystemLogCapture log;
  EXPECT_TRUE(AppStoreCatalogue(Value("gems")).products().empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AppStoreCatalogueTest, FromDeviceReadsTheCurrentSettingOrTheDefault) {
  TestDevice device;
  const AppStoreCatalogue defaults = AppStoreCatalogue::fromDevice();
  ASSERT_EQ(defaults.products().size(), 3u);
  ASSERT_NE(defaults.find("sarvendel.gems.60"), nullptr);
  EXPECT_EQ(defaults.find("sarvendel.gems.60")->price.toString(), "0.99");
  EXPECT_EQ(defaults.find("sarvendel.gems.60")->priceLocale.currencySymbol, "$");

  // The setting replaces the three default products rather than adding to them, and is read at the
  // next fromDevice() call.
  device.device().setSettingForTesting("appStoreCatalogue", Array{entry("only", "1.5")});
  const AppStoreCatalogue scripted = AppStoreCatalogue::fromDevice();
  ASSERT_EQ(scripted.products().size(), 1u);
  EXPECT_EQ(scripted.products()[0].productIdentifier, "only");
}

}  // namespace
}  // namespace platform
