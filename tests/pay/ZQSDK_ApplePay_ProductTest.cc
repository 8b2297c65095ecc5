// The product list: the server's products priced by the App Store, and every fallback.

#include "sdk/pay/ZQSDK_ApplePay_Product.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/appstore/AppStoreCatalogue.h"
#include "platform/appstore/AppStoreDelivery.h"
#include "platform/appstore/AppStoreProductsRequest.h"
#include "platform/codec/Json.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ValuePrinter.h"

namespace paytest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Leaves out the price locale; the tests expect such an entry to be shown in US dollars, as "USD
// $" and the amount. The price is plain decimal text.
Dictionary catalogueEntry(const std::string& id, const std::string& price) {
  return {{"productIdentifier", id}, {"price", price}, {"localizedDescription", id + " gems"}};
}

// Builds one expected entry of the answer. The same id stands under two keys, and price is the
// finished display text, such as "USD $0.99", not a number.
Dictionary item(const std::string& id, const std::string& price, const std::string& dec) {
  return {{"app_product_id", id}, {"sku", id}, {"price", price}, {"dec", dec}};
}

// The options go to the base class at construction, so a derived fixture can change what the
// simulated server lists before a test body runs.
class ProductListTest : public PayTest {
 protected:
  explicit ProductListTest(PublisherSimOptions options = simOptions()) : PayTest(std::move(options)) {}

  // Asks for the list and waits for its one answer.
  HandlerCalls::Call productList() {
    // Waits for the first answer, then drains the App Store queue so that a second answer would
    // have arrived before the count is checked. Without the drain, a handler called twice could go
    // unnoticed.
    HandlerCalls calls;
    ZQSDK_ApplePay_Product::ShareInstance().getProductListWithHandle(calls.handler());
    EXPECT_TRUE(calls.waitFor());
    drainAppStore();
    EXPECT_EQ(calls.calls().size(), 1u);
    return calls.last();
  }

  // The server's list as the simulator answers it.
  Dictionary serverList() const {
    // Asks the simulator directly for the whole reply, so a test can check that the server's
    // answer was handed on unchanged.
    return *sim.post(kProductListPath, {{"pay_type", "apple"}}).dictionary();
  }
};

TEST_F(ProductListTest, ProductsArePricedByTheAppStoreInItsOrder) {
  const HandlerCalls::Call call = productList();
  EXPECT_TRUE(call.success);
  const platform::AppStoreCatalogue catalogue = platform::AppStoreCatalogue::fromDevice();
  // The priced answer holds just result and product; the code and msg of the server's reply are
  // not carried over. Descriptions are looked up in the catalogue, so a change of its texts does
  // not break the test.
  EXPECT_EQ(call.result,
            (Dictionary{{"result",
                         Dictionary{{"product",
                                     Array{item(kGems60, "USD $0.99",
                                                catalogue.find(kGems60)->localizedDescription),
                                           item(kGems300, "USD $4.99",
                                                catalogue.find(kGems300)->localizedDescription),
                                           item(kGems980, "USD $14.99",
                                                catalogue.find(kGems980)->localizedDescription)}}}}}));
}

TEST_F(ProductListTest, PriceTextsFollowThePriceLocale) {
  // The text is currency code, space, symbol and an amount with two decimals, so 120 becomes "USD
  // $120.00". Yen gets two decimals as well. Without a currency in the locale, both code and
  // symbol are dropped and 7.5 becomes "7.50".
  const struct {
    const char* name;
    Dictionary entry;
    const char* price;
  } cases[] = {
      {"whole amount", catalogueEntry(kGems60, "120"), "USD $120.00"},
      {"other currency",
       [] {
         Dictionary e = catalogueEntry(kGems60, "0.99");
         e.set("priceLocale", "ja_JP@currency=JPY");
         e.set("currencySymbol", "¥");
         return e;
       }(),
       "JPY ¥0.99"},
      {"no currency in the locale",
       [] {
         Dictionary e = catalogueEntry(kGems60, "7.5");
         e.set("priceLocale", "en_US");
         return e;
       }(),
       "7.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The catalogue is replaced by a single entry, so the answer has one product although the
    // server lists more.
    setSetting("appStoreCatalogue", Array{c.entry});
    const HandlerCalls::Call call = productList();
    EXPECT_TRUE(call.success);
    EXPECT_EQ(call.result["result"]["product"],
              Value(Array{item(kGems60, c.price, std::string(kGems60) + " gems")}));
  }
}

TEST_F(ProductListTest, ProductsTheAppStoreDoesNotKnowAreLeftOut) {
  // The order 980 before 60 must survive. The 300 product is missing here and falls out of the
  // answer, and "unlisted", which the server does not offer, does not appear either.
  setSetting("appStoreCatalogue",
             Array{catalogueEntry(kGems980, "14.99"), catalogueEntry("unlisted", "1"),
                   catalogueEntry(kGems60, "0.99")});
  const HandlerCalls::Call call = productList();
  EXPECT_TRUE(call.success);
  EXPECT_EQ(call.result["result"]["product"],
            Value(Array{item(kGems980, "USD $14.99", std::string(kGems980) + " gems"),
                        item(kGems60, "USD $0.99", std::string(kGems60) + " gems")}));
}

TEST_F(ProductListTest, WithoutAUsableAppStoreAnswerTheServersListIsGiven) {
  // Arranging is a function run just before its own request, because the forced failure applies to
  // the next App Store request and would otherwise hit the wrong case.
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"no product known", [&] { setSetting("appStoreCatalogue", Array{catalogueEntry("x", "1")}); }},
      {"request failed",
       [] { platform::AppStoreProductsRequest::failNextForTesting(platform::AppStoreError::withCode(0)); }},
      {"currency without symbol",
       [&] {
         // One entry whose currency has no symbol is enough to give up the priced list as a whole,
         // even though the other entry could be priced.
         Dictionary e = catalogueEntry(kGems300, "4.99");
         e.set("priceLocale", "de_DE@currency=EUR");
         setSetting("appStoreCatalogue", Array{catalogueEntry(kGems60, "0.99"), e});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const HandlerCalls::Call call = productList();
    EXPECT_TRUE(call.success);
    EXPECT_EQ(call.result, serverList());
    // Puts the default catalogue back so that the next case fails for its own reason and not
    // because of the previous setting.
    setSetting("appStoreCatalogue", platform::AppStoreCatalogue::defaultSetting());
  }
}

TEST_F(ProductListTest, AFailedServerRequestAnswersNoWithTheServersWords) {
  // A refusal hands on the server's reply with its numeric code 500. When the connection is
  // dropped there is no reply, and the code in the answer is the text "-1", so callers meet two
  // types under one key.
  sim.armFault({{"path", kProductListPath}, {"mode", "code"}, {"code", 500}});
  const HandlerCalls::Call refused = productList();
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.result["code"], Value(500));

  sim.armFault({{"path", kProductListPath}, {"mode", "drop"}, {"count", 2}});
  const HandlerCalls::Call offline = productList();
  EXPECT_FALSE(offline.success);
  EXPECT_EQ(offline.result, (Dictionary{{"code", "-1"}, {"msg", "网络异常"}}));
}

class EmptyProductListTest : public ProductListTest {
 protected:
  // Has to be static: it is called for the base class argument, before this object exists.
  static PublisherSimOptions emptyList() {
    PublisherSimOptions options;
    options.extraConfig.set("sim_products", Array{});
    return options;
  }
  EmptyProductListTest() : ProductListTest(emptyList()) {}
};

TEST_F(EmptyProductListTest, AServerListWithoutProductsAnswersNoWithoutAskingTheAppStore) {
  // Holding starts before the request, so an App Store answer would be stuck and counted. The
  // release count of 0 then shows that none was asked for.
  platform::AppStoreDelivery::shared().holdForTesting();
  const HandlerCalls::Call call = productList();
  EXPECT_FALSE(call.success);
  EXPECT_EQ(call.result, serverList());
  EXPECT_EQ(platform::AppStoreDelivery::shared().releaseForTesting(), 0u);
}

// A login server whose list has an entry without App Store id (the simulator refuses to
// serve one).
TEST_F(ProductListTest, AnEntryWithoutAppStoreIdGivesTheServersList) {
  // The first entry has its App Store id and the second does not; that single gap means no pricing
  // for either. Unlike the empty list, this still counts as success, with code and msg kept in the
  // answer.
  const std::string body =
      R"({"code":200,"msg":"ok","result":{"product":[{"pay_product_id":"sarvendel.gems.60"},)"
      R"({"product_id":"gems_x"}]}})";
  // The route handler refers to body instead of copying it, so body must be declared before the
  // server and thus outlive it.
  LocalHttpServer server([&](httplib::Server& s) {
    s.Post(kProductListPath, [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
  });
  // The list request goes to the login address, so the change must come before productList for the
  // local server to be asked.
  ZQPhpHeartbeat::shareInstance().setO_loginUrl(server.url());
  platform::AppStoreDelivery::shared().holdForTesting();
  const HandlerCalls::Call call = productList();
  EXPECT_TRUE(call.success);
  EXPECT_EQ(Value(call.result), platform::json::parse(body));
  EXPECT_EQ(platform::AppStoreDelivery::shared().releaseForTesting(), 0u);
}

TEST_F(ProductListTest, AppStoreAnswersGoToTheLatestRequestsHandler) {
  HandlerCalls first;
  HandlerCalls second;
  ZQSDK_ApplePay_Product& products = ZQSDK_ApplePay_Product::ShareInstance();
  // The second call replaces the handler before either answer is passed on, so both answers reach
  // the second one. A caller that asks again must not wait for its first handler.
  products.getProductListWithHandle(first.handler());
  products.getProductListWithHandle(second.handler());
  ASSERT_TRUE(second.waitFor(2));
  drainAppStore();
  EXPECT_TRUE(first.calls().empty());
  EXPECT_EQ(second.calls().size(), 2u);
}

}  // namespace
}  // namespace paytest
