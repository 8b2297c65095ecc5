/*
 * Pins down the variant type that carries loosely typed data: its kinds, equality, copying,
 * conversions and printed form. Values are built from plain C++ types and read back through
 * accessors that return a pointer, null when the kind differs, or through lenient conversions that
 * always yield a number or a boolean. Equality compares kind and content, and for dictionaries
 * also the entry order. The description tests compare exact text, so a change in spacing or
 * quoting breaks them.
 */
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

TEST(ValueTest, AbsentAndNullAreDifferentKinds) {
  const Value absent;
  const Value null = Value::null();
  EXPECT_TRUE(absent.isAbsent());
  EXPECT_FALSE(absent.isNull());
  EXPECT_TRUE(null.isNull());
  EXPECT_FALSE(null.isAbsent());
  EXPECT_TRUE(absent.isNone());
  EXPECT_TRUE(null.isNone());
  EXPECT_NE(absent, null);
  // A null C string becomes absent, not the explicit null kind.
  EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isAbsent());

  Dictionary dictionary{{"null", Value::null()}};
  EXPECT_TRUE(dictionary["null"].isNull());
  EXPECT_TRUE(dictionary["missing"].isAbsent());
  // Subscripting a value that is no dictionary gives absent too, so nested lookups can be chained
  // without checking each step.
  EXPECT_TRUE(Value(42)["key"].isAbsent());
}

TEST(ValueTest, NumberKindsStayDistinct) {
  EXPECT_EQ(Value(true).kind(), Value::Kind::kBoolean);
  EXPECT_EQ(Value(1).kind(), Value::Kind::kInteger);
  EXPECT_EQ(Value(1u).kind(), Value::Kind::kInteger);
  EXPECT_EQ(Value(1L).kind(), Value::Kind::kInteger);
  EXPECT_EQ(Value(1.0).kind(), Value::Kind::kFloating);
  EXPECT_EQ(Value(Decimal(1)).kind(), Value::Kind::kDecimal);
  EXPECT_EQ(Value("1").kind(), Value::Kind::kText);
  EXPECT_NE(Value(true), Value(1));
  // Equality does not convert: a boolean, an integer, a floating number and a text that all stand
  // for one are different values. Decimals compare by amount, so 1 equals 1.0 there.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_EQ(Value(Decimal(1)), Value(*Decimal::parse("1.0")));
  EXPECT_TRUE(Value(2.5).isNumber());
  EXPECT_FALSE(Value("2.5").isNumber());
  // 4000000000 does not fit in 32 signed bits, so this fails if an unsigned int is narrowed on its
  // way into the integer kind.
  EXPECT_EQ(*Value(4000000000u).integer(), 4000000000);
}

TEST(ValueTest, CopiesAreDeepAndEqualityIsDeep) {
  Value original(Dictionary{{"list", Value(Array{Value(1), Value("two")})}});
  Value copy = original;
  EXPECT_EQ(copy, original);
  // Changes a list two levels down in the copy. Were storage shared, the original's list would
  // grow to 3 items as well.
  copy.dictionary()->find("list")->array()->push_back(Value(3));
  EXPECT_NE(copy, original);
  EXPECT_EQ(original["list"].array()->size(), 2u);

  const Value record(Record{"ZQOrderModel", Dictionary{{"orderId", Value("A1")}}});
  EXPECT_EQ(record, Value(Record{"ZQOrderModel", Dictionary{{"orderId", Value("A1")}}}));
  EXPECT_NE(record, Value(Record{"Other", Dictionary{{"orderId", Value("A1")}}}));

  Value moved = std::move(copy);
  EXPECT_EQ(moved["list"].array()->size(), 3u);
}

TEST(ValueTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
  Dictionary dictionary;
  dictionary.set("b", Value(1));
  dictionary.set("a", Value(2));
  dictionary.set("c", Value(3));
  // Setting an existing key replaces its value but keeps its place, so "b" stays first and the
  // order is b, a, c.
  dictionary.set("b", Value(4));
  EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(dictionary["b"], Value(4));

  dictionary.set("a", Value());  // absent removes
  EXPECT_FALSE(dictionary.contains("a"));
  EXPECT_TRUE(dictionary.erase("c"));
  EXPECT_FALSE(dictionary.erase("c"));
  EXPECT_EQ(dictionary.size(), 1u);

  // Equality follows entry order.
  const Dictionary ab{{"a", Value(1)}, {"b", Value(2)}};
  const Dictionary ba{{"b", Value(2)}, {"a", Value(1)}};
  EXPECT_NE(ab, ba);
  EXPECT_EQ(ab, (Dictionary{{"a", Value(1)}, {"b", Value(2)}}));
}

TEST(ValueTest, NumbersFromTextOrNumbersAlike) {
  struct Case {
    Value value;
    int64_t integer;
    double floating;
    bool boolean;
  };
  // The three conversions read the same text differently. "1e3" is 1 as an integer, which stops at
  // the "e", but 1000 as a double. "0.9" is false as a boolean although its double is not zero,
  // while "YES" is true although both its numbers are 0. Fractions are cut towards zero (-2.9
  // gives -2), and numbers beyond 64 bits stop at the nearest limit.
  const Case cases[] = {
      {Value("12abc"), 12, 12, true},
      {Value("abc"), 0, 0, false},
      {Value(" -3.5"), -3, -3.5, true},
      {Value("\t+7"), 7, 7, true},
      {Value("1e3"), 1, 1000, true},
      {Value(".5"), 0, 0.5, false},
      {Value("0.9"), 0, 0.9, false},
      {Value("99999999999999999999"), INT64_MAX, 1e20, true},
      {Value("-99999999999999999999"), INT64_MIN, -1e20, true},
      {Value("YES"), 0, 0, true},
      {Value("true"), 0, 0, true},
      {Value("no"), 0, 0, false},
      {Value("007"), 7, 7, true},
      {Value("-0"), 0, 0, false},
      {Value(""), 0, 0, false},
      {Value(true), 1, 1, true},
      {Value(false), 0, 0, false},
      {Value(-42), -42, -42, true},
      {Value(2.9), 2, 2.9, true},
      {Value(-2.9), -2, -2.9, true},
      {Value(1e300), INT64_MAX, 1e300, true},
      {Value(std::nan("")), 0, std::nan(""), true},
      {Value(*Decimal::parse("4.99")), 4, 4.99, true},
      {Value(Decimal()), 0, 0, false},
      {Value(), 0, 0, false},
      {Value::null(), 0, 0, false},
      {Value(Array{Value(1)}), 0, 0, false},
  };
  for (const Case& c : cases) {
    const std::string what = c.value.describe();
    EXPECT_EQ(c.value.integerValue(), c.integer) << what;
    // NaN equals nothing, itself included, so it needs a check of its own. As the table shows, it
    // converts to the integer 0 but to true.
    if (std::isnan(c.floating)) {
      EXPECT_TRUE(std::isnan(c.value.doubleValue())) << what;
    } else {
      EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.floating) << what;
    }
    EXPECT_EQ(c.value.boolValue(), c.boolean) << what;
  }
  // Text beyond the range of a double becomes infinity when too large and 0 when too small.
  EXPECT_TRUE(std::isinf(Value("1e999").doubleValue()));
  EXPECT_EQ(Value("1e-999").doubleValue(), 0);
}

TEST(ValueTest, TypedAccessGivesNullForOtherKinds) {
  const Value text("hello");
  ASSERT_NE(text.text(), nullptr);
  EXPECT_EQ(*text.text(), "hello");
  EXPECT_EQ(text.integer(), nullptr);
  EXPECT_EQ(text.dictionary(), nullptr);
  EXPECT_EQ(text.textOr("x"), "hello");
  // The fallback is used for a number too: textOr() does not turn 5 into "5".
  EXPECT_EQ(Value(5).textOr("x"), "x");
  EXPECT_EQ(Value().text(), nullptr);
}

TEST(ValueTest, DescribeLeaves) {
  struct Case {
    Value value;
    const char* expected;
  };
  // A leaf on its own is printed bare, without the quotes that it may get inside a collection.
  // Absent and null have different texts, and a decimal loses its trailing zeros.
  const Case cases[] = {
      {Value(true), "1"},
      {Value(false), "0"},
      {Value(), "(null)"},
      {Value::null(), "<null>"},
      {Value(-12), "-12"},
      {Value(1.5), "1.5"},
      {Value(3.0), "3"},
      {Value(0.1), "0.1"},
      {Value(*Decimal::parse("4.990")), "4.99"},
      {Value("plain text"), "plain text"},
      {Value(Data{0x01, 0xab}), "{length = 2, bytes = 0x01ab}"},
      {Value(Date{0}), "1970-01-01 00:00:00 +0000"},
      {Value(Url{"https://example.com/a"}), "https://example.com/a"},
      {Value(Record{"ZQOrderModel", {}}), "<ZQOrderModel>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.describe(), c.expected);

  // Long data is shortened to its first and last 8 bytes. With 40 bytes numbered from 0 the tail
  // is bytes 32 to 39, hence 20 to 27 in hex.
  Data longData(40);
  for (size_t i = 0; i < longData.size(); ++i) longData[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(Value(longData).describe(),
            "{length = 40, bytes = 0x0001020304050607 ... 2021222324252627}");
}

TEST(ValueTest, DescribeCollectionsInPropertyListStyle) {
  const Value value(Dictionary{
      {"code", Value(0)},
      {"msg", Value("ok")},
      {"note", Value("two words")},
      {"quote", Value("say \"hi\"")},
      {"empty", Value("")},
      {"nothing", Value::null()},
      {"list", Value(Array{Value(1), Value("a b")})},
      {"inner", Value(Dictionary{{"flag", Value(true)}})},
      {"user id", Value(7)},
  });
  // Inside a collection, text is quoted when it is empty or holds a space, quotes or angle
  // brackets, and keys follow the same rule. A nested collection writes its own indentation before
  // the opening bracket, even after "= ", which explains the five spaces there.
  EXPECT_EQ(value.describe(),
            "{\n"
            "    code = 0;\n"
            "    msg = ok;\n"
            "    note = \"two words\";\n"
            "    quote = \"say \\\"hi\\\"\";\n"
            "    empty = \"\";\n"
            "    nothing = \"<null>\";\n"
            "    list =     (\n"
            "        1,\n"
            "        \"a b\"\n"
            "    );\n"
            "    inner =     {\n"
            "        flag = 1;\n"
            "    };\n"
            "    \"user id\" = 7;\n"
            "}");
  // The opening brace stands at 8 spaces: 4 for the array item and 4 that the nested dictionary
  // writes itself. Its closing brace gets just 4.
  EXPECT_EQ(Value(Array{Value(Dictionary{{"a", Value(1)}}), Value(2)}).describe(),
            "(\n"
            "        {\n"
            "        a = 1;\n"
            "    },\n"
            "    2\n"
            ")");
  // Empty collections keep the line break between their brackets.
  EXPECT_EQ(Value(Dictionary()).describe(), "{\n}");
  EXPECT_EQ(Value(Array()).describe(), "(\n)");
}

}  // namespace
}  // namespace platform
