#include "platform/base/Decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace platform {
namespace {

Decimal d(std::string_view text) {
  std::optional<Decimal> parsed = Decimal::parse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(Decimal());
}

TEST(DecimalTest, PriceTimesMillionIsExact) {
  struct Case {
    const char* price;
    const char* expected;
  };
  const Case cases[] = {
      {"0.99", "990000"}, {"120", "120000000"}, {"4.99", "4990000"},   {"0.01", "10000"},
      {"1.1", "1100000"}, {"19.99", "19990000"}, {"0.000001", "1"}, {"0.0000001", "0.1"},
      {"-2.5", "-2500000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((d(c.price) * Decimal(1000000)).toString(), c.expected) << c.price;
  }
}

TEST(DecimalTest, ParseAcceptsPlainAndExponentForms) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"4.99", "4.99"},   {"-12", "-12"},     {"0.000100", "0.0001"}, {"1e3", "1000"},
      {"1.5E-2", "0.015"}, {"+7", "7"},       {"007.50", "7.5"},      {".5", "0.5"},
      {"5.", "5"},        {"-0", "0"},        {"0e99", "0"},
      {"100000000000000000000000000000000000000000000000000", "100000000000000000000000000000000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(d(c.text).toString(), c.expected) << c.text;
}

TEST(DecimalTest, ParseRefusesNonNumbersAndOverflow) {
  for (const char* text : {"", "-", ".", "abc", "1.2.3", "1e", "1e+", " 1", "1 ", "0x10", "1,5",
                           "nan", "inf", "1e99999",
                           "123456789012345678901234567890123456789"}) {
    EXPECT_FALSE(Decimal::parse(text).has_value()) << text;
  }
}

TEST(DecimalTest, ArithmeticAndComparison) {
  EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
  EXPECT_EQ((d("1") - d("0.01")).toString(), "0.99");
  EXPECT_EQ((d("0.5") - d("0.5")).toString(), "0");
  EXPECT_EQ((d("-1.5") * d("-2")).toString(), "3");
  EXPECT_EQ(d("1.50"), d("1.5"));
  EXPECT_EQ(d("1e2"), Decimal(100));
  EXPECT_TRUE(d("0.99") < d("1"));
  EXPECT_TRUE(d("-2") < d("-1.5"));
  EXPECT_FALSE(d("1.5") < d("1.50"));
  EXPECT_TRUE(d("0.001") < d("1000"));
  EXPECT_TRUE(d("-1000") < d("0"));
}

TEST(DecimalTest, ToFixedRoundsHalfAwayFromZero) {
  struct Case {
    const char* text;
    int places;
    const char* expected;
  };
  const Case cases[] = {
      {"120", 2, "120.00"}, {"4.99", 2, "4.99"},  {"1.005", 2, "1.01"},  {"-1.005", 2, "-1.01"},
      {"1.004", 2, "1.00"}, {"0.5", 0, "1"},      {"-0.5", 0, "-1"},     {"0.001", 2, "0.00"},
      {"-0.001", 2, "0.00"}, {"2.5", 1, "2.5"},   {"0", 3, "0.000"},     {"1e-50", 2, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(d(c.text).toFixed(c.places), c.expected) << c.text;
}

TEST(DecimalTest, ConversionsTruncateAndClamp) {
  EXPECT_EQ(d("4.99").toInteger(), 4);
  EXPECT_EQ(d("-4.99").toInteger(), -4);
  EXPECT_EQ(d("1e30").toInteger(), INT64_MAX);
  EXPECT_EQ(d("-1e30").toInteger(), INT64_MIN);
  EXPECT_DOUBLE_EQ(d("0.99").toDouble(), 0.99);
  // Beyond a double's range the nearest double, never 0 for a huge value.
  EXPECT_EQ(d("1e400").toDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(d("-1e400").toDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(d("1e-400").toDouble(), 0.0);
  EXPECT_EQ(Decimal().toString(), "0");
  EXPECT_EQ(Decimal(INT64_MIN).toString(), "-9223372036854775808");
}

TEST(DecimalTest, OverlongProductsKeepTheLeadingDigits) {
  const Decimal big = d("12345678901234567890123456789012345678");
  // 38 digits times 38 digits no longer fits; the result keeps 38 significant digits.
  const std::string product = (big * big).toString();
  EXPECT_EQ(product.substr(0, 10), "1524157875");
  EXPECT_EQ(product.size(), 75u);

  const Decimal nines = d("99999999999999999999999999999999999999");
  EXPECT_EQ((nines + nines).toString(), "200000000000000000000000000000000000000");
  // Exactly -2^127: shortened rather than left at the edge of the coefficient.
  const std::string edge = (Decimal(INT64_MIN) * d("18446744073709551616")).toString();
  EXPECT_EQ(edge.substr(0, 18), "-17014118346046923");
  EXPECT_EQ(edge.size(), 40u);
}

}  // namespace
}  // namespace platform
