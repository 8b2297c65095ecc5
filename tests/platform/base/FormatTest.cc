#include "platform/base/Format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ValuePrinter.h"

namespace {

using platform::Dictionary;
using platform::Value;

TEST(FormatTest, ObjectDirectivesPrintTheDescription) {
  EXPECT_EQ(platform::format("path:%@, %@", "/a", 7), "path:/a, 7");
  EXPECT_EQ(platform::format("flag %@ none %@ null %@", true, Value(), Value::null()),
            "flag 1 none (null) null <null>");
  EXPECT_EQ(platform::format("%@", Dictionary{{"k", "v"}}), Value(Dictionary{{"k", "v"}}).describe());
}

TEST(FormatTest, PrintfDirectivesTakeNumbersFromTextOrNumbers) {
  struct Case {
    std::string format;
    Value argument;
    std::string expected;
  };
  const Case cases[] = {
      {"%d", 42, "42"},          {"%d", "12abc", "12"},      {"%lld", int64_t{1} << 40, "1099511627776"},
      {"%ld", -3, "-3"},         {"%05d", 42, "00042"},      {"%.0f", 2.5, "2"},
      {"%.2f", "4.994", "4.99"}, {"%f", 1170, "1170.000000"}, {"%s", "text", "text"},
      {"%s", 5, "5"},            {"%x", 255, "ff"},          {"%p", 255, "0xff"},
      {"100%%", Value(), "100%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::formatList(c.format, {c.argument}), c.expected) << c.format;
  }
}

TEST(FormatTest, MissingArgumentsPrintAsAbsentAndExtrasAreIgnored) {
  EXPECT_EQ(platform::format("%@ and %@", "one"), "one and (null)");
  EXPECT_EQ(platform::format("%d", "x", "extra"), "0");
  EXPECT_EQ(platform::format("no directives"), "no directives");
}

TEST(FormatTest, UnknownOrTruncatedDirectivesAreKeptAsWritten) {
  EXPECT_EQ(platform::format("%q end", 1), "%q end");
  EXPECT_EQ(platform::format("tail %", 1), "tail %");
  EXPECT_EQ(platform::format("tail %5", 1), "tail %5");
}

TEST(FormatTest, ChineseTextPassesThrough) {
  EXPECT_EQ(platform::format("内购结束 %d:%@", 3101, "成功"), "内购结束 3101:成功");
}

}  // namespace
