/*
 * Tests the JSON writers, compact and pretty, and the parser that turns text back into values.
 * Both writers return an optional text and refuse a value that JSON cannot express, with a reason
 * in an error string the caller may omit. The parser reports failure by returning an absent value,
 * which is distinct from the null that a valid "null" produces. Order of keys, escaping and number
 * format are compared exactly, and the final test sends one value through each writer and back.
 */
#include "platform/codec/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

// A refusal is recorded as a test failure with the writer's reason. The empty text returned then
// lets the calling test carry on instead of reading an empty optional.
std::string compact(const Value& value) {
  std::string error;
  std::optional<std::string> text = json::writeCompact(value, &error);
  EXPECT_TRUE(text.has_value()) << error;
  return text.value_or("");
}

std::string pretty(const Value& value) {
  std::string error;
  std::optional<std::string> text = json::writePretty(value, &error);
  EXPECT_TRUE(text.has_value()) << error;
  return text.value_or("");
}

TEST(JsonTest, CompactWriterHasNoWhiteSpaceAndKeepsOrder) {
  const Value value(Dictionary{
      {"z", Value(1)},
      {"a", Value(Array{Value(true), Value(false), Value::null(), Value(-2.5)})},
      {"price", Value(*Decimal::parse("4.990"))},
      {"empty", Value(Dictionary())},
      {"none", Value(Array())},
  });
  EXPECT_EQ(compact(value),
            R"({"z":1,"a":[true,false,null,-2.5],"price":4.99,"empty":{},"none":[]})");
}

TEST(JsonTest, TextEscaping) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"https://a.b/c", R"("https:\/\/a.b\/c")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"tab\tline\nret\rff\fbs\b", R"("tab\tline\nret\rff\fbs\b")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x1f", R"("\u001f")"},
      {"中文 ✓ 🎮", "\"中文 ✓ 🎮\""},
      {"\x7f", "\"\x7f\""},
  };
  for (const Case& c : cases) EXPECT_EQ(compact(Value(c.text)), c.expected);
}

TEST(JsonTest, PrettyWriterMatchesThePlatformLayout) {
  const Value value(Dictionary{
      {"a", Value(1)},
      {"b", Value("x/y")},
      {"list", Value(Array{Value(1), Value(Dictionary{{"k", Value::null()}})})},
      {"empty", Value(Dictionary())},
      {"none", Value(Array())},
  });
  // Colons have a space on both sides, and an empty container holds a blank line before its
  // closing bracket, which is indented to the container's own level.
  EXPECT_EQ(pretty(value),
            "{\n"
            "  \"a\" : 1,\n"
            "  \"b\" : \"x\\/y\",\n"
            "  \"list\" : [\n"
            "    1,\n"
            "    {\n"
            "      \"k\" : null\n"
            "    }\n"
            "  ],\n"
            "  \"empty\" : {\n"
            "\n"
            "  },\n"
            "  \"none\" : [\n"
            "\n"
            "  ]\n"
            "}");
  EXPECT_EQ(pretty(Value(Dictionary())), "{\n\n}");
  EXPECT_EQ(pretty(Value(Array())), "[\n\n]");
  EXPECT_EQ(pretty(Value("top")), "\"top\"");
}

TEST(JsonTest, NumbersAreWrittenShortest) {
  struct Case {
    Value value;
    const char* expected;
  };
  // A whole floating number loses its fraction, so 3.0 is written as 3 and would be parsed back as
  // an integer. The smallest 64-bit integer must keep all its digits, which a detour through
  // double arithmetic could put at risk.
  const Case cases[] = {
      {Value(3.0), "3"},
      {Value(1.5), "1.5"},
      {Value(0.1), "0.1"},
      {Value(1e20), "1e+20"},
      {Value(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Value(*Decimal::parse("0.000100")), "0.0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(compact(c.value), c.expected);
}

TEST(JsonTest, ValuesJsonCannotHoldGiveNoneWithAReason) {
  struct Case {
    Value value;
    const char* reasonPart;
  };
  // One unsupported value anywhere refuses the whole document, as the date inside a list inside a
  // dictionary shows. Keys are held to valid UTF-8 just like texts.
  const Case cases[] = {
      {Value(), "absent"},
      {Value(Date{1}), "date"},
      {Value(Data{1, 2}), "data"},
      {Value(Url{"https://x"}), "URL"},
      {Value(Record{"ZQOrderModel", {}}), "ZQOrderModel"},
      {Value(std::nan("")), "non-finite"},
      {Value(std::numeric_limits<double>::infinity()), "non-finite"},
      {Value("bad \xff byte"), "UTF-8"},
      {Value("\xc0\xaf"), "UTF-8"},           // overlong "/"
      {Value("\xed\xa0\x80"), "UTF-8"},       // surrogate
      {Value("\xe4\xb8"), "UTF-8"},           // truncated sequence
      {Value(Dictionary{{"\xff", Value(1)}}), "UTF-8"},
      {Value(Dictionary{{"deep", Value(Array{Value(Date{0})})}}), "date"},
  };
  for (const Case& c : cases) {
    std::string compactError;
    std::string prettyError;
    EXPECT_FALSE(json::writeCompact(c.value, &compactError).has_value()) << c.reasonPart;
    EXPECT_FALSE(json::writePretty(c.value, &prettyError).has_value()) << c.reasonPart;
    EXPECT_NE(compactError.find(c.reasonPart), std::string::npos) << compactError;
    // The reason must not depend on which writer was used.
    EXPECT_EQ(compactError, prettyError);
  }
  EXPECT_FALSE(json::writeCompact(Value()).has_value());  // no error pointer needed
}

TEST(JsonTest, ParseKeepsKindsAndTextOrder) {
  const Value parsed = json::parse(R"({"z":1,"a":[true,null,2.0,-3,"s\/t\u00e9"],"big":18446744073709551615,"m":{}})");
  ASSERT_TRUE(parsed.isDictionary());
  EXPECT_EQ(parsed.dictionary()->keys(), (std::vector<std::string>{"z", "a", "big", "m"}));
  EXPECT_EQ(parsed["z"], Value(1));
  const Array& array = *parsed["a"].array();
  EXPECT_EQ(array[0], Value(true));
  EXPECT_TRUE(array[1].isNull());
  EXPECT_EQ(array[2], Value(2.0));
  EXPECT_EQ(array[3], Value(-3));
  EXPECT_EQ(array[4], Value("s/t\xc3\xa9"));
  // 18446744073709551615 is 2^64 - 1, above the largest signed 64-bit integer, so it arrives as a
  // floating number and may lose precision.
  EXPECT_TRUE(parsed["big"].isFloating());
  EXPECT_EQ(parsed["m"], Value(Dictionary()));
}

TEST(JsonTest, ParseAcceptsAnyTopLevelValue) {
  EXPECT_EQ(json::parse("42"), Value(42));
  EXPECT_EQ(json::parse(" \"text\" "), Value("text"));
  EXPECT_TRUE(json::parse("null").isNull());
  EXPECT_EQ(json::parse("[1]"), Value(Array{Value(1)}));
}

TEST(JsonTest, DuplicateKeysKeepTheFirstPlaceAndTheLastValue) {
  const Value parsed = json::parse(R"({"a":1,"b":2,"a":3})");
  // Dictionary equality includes entry order, so this also proves that "a" kept its first place
  // when its value became 3.
  EXPECT_EQ(parsed, Value(Dictionary{{"a", Value(3)}, {"b", Value(2)}}));
}

TEST(JsonTest, InvalidTextGivesAbsentAndTheParserError) {
  // The samples include cut-off input, a trailing comma, extra content after a complete value and
  // a byte that is not UTF-8. None may yield a partial result.
  for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "tru", "1 2", "\"\xff\"", "{\"a\":1}x",
                           "'single'", "[1e]"}) {
    std::string error;
    const Value parsed = json::parse(text, &error);
    EXPECT_TRUE(parsed.isAbsent()) << text;
    EXPECT_NE(error.find("parse error"), std::string::npos) << text << ": " << error;
  }
  EXPECT_TRUE(json::parse("{").isAbsent());  // no error pointer needed
}

TEST(JsonTest, DeepNestingIsBoundedBothWays) {
  // 500 levels must still parse. The 100000 levels below must end in an error, because a parser or
  // destructor that recurses per level could exhaust the stack.
  const std::string ok = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(json::parse(ok).isArray());

  std::string error;
  const std::string hostile = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_TRUE(json::parse(hostile, &error).isAbsent());
  EXPECT_NE(error.find("too deep"), std::string::npos) << error;

  Value deep(Array{});
  // Wraps the empty array 600 times, giving 601 levels, to show that the writer has a depth limit
  // as well.
  for (int i = 0; i < 600; ++i) deep = Value(Array{deep});
  EXPECT_FALSE(json::writeCompact(deep, &error).has_value());
  EXPECT_NE(error.find("too deep"), std::string::npos) << error;
}

TEST(JsonTest, RoundTripsThroughBothWriters) {
  // Chosen so that each value comes back as the same kind: the floating number has a fraction, and
  // no decimal is included, since its text would be parsed as a different kind.
  const Value value(Dictionary{
      {"name", Value("玩家 \"one\"/\\")},
      {"level", Value(12)},
      {"ratio", Value(0.25)},
      {"flags", Value(Array{Value(true), Value(false), Value::null()})},
      {"nested", Value(Dictionary{{"deeper", Value(Dictionary{{"x", Value(-1)}})}})},
      {"control", Value(std::string("\x01\n", 2))},
  });
  EXPECT_EQ(json::parse(compact(value)), value);
  EXPECT_EQ(json::parse(pretty(value)), value);
}

}  // namespace
}  // namespace platform
