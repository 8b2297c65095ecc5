/*
 * Checks that an archive keeps values of all the kinds listed here, including those JSON refuses,
 * and that damaged input is turned down with a reason. Encoding wraps a value in a binary property
 * list with an archiver name, a version and a tagged content entry; decoding checks these before
 * it rebuilds the value. On failure it returns absent and fills the error string. The tests feed
 * it intact archives, hand-built wrong ones, randomly altered bytes and very deep nesting.
 */
#include "platform/codec/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/codec/PropertyList.h"
#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

// Shared sample for the round trip and damage tests, with both 64-bit limits, a text that is not
// UTF-8 and a record within a record. It holds no NaN, because NaN is unequal to itself and would
// make the comparison of the whole sample fail.
Value everyKind() {
  return Value(Array{
      Value(),
      Value::null(),
      Value(true),
      Value(static_cast<long long>(INT64_MIN)),
      Value(static_cast<long long>(INT64_MAX)),
      Value(-0.1),
      Value(std::numeric_limits<double>::infinity()),
      Value(*Decimal::parse("4.99")),
      Value("中文 text"),
      Value(std::string("\xff\x00 raw", 6)),  // not UTF-8: still kept
      Value(Data{0, 1, 0xfe}),
      Value(Date{1700000000.123}),
      Value(Url{"zqsdk://pay?result=1"}),
      Value(Dictionary{{"b", Value(1)}, {"a", Value::null()}, {"", Value("")}}),
      Value(Record{"ZQOrderModel",
                   Dictionary{{"orderId", Value("A-1")},
                              {"price", Value(*Decimal::parse("0.99"))},
                              {"extra", Value(Record{"ZQExtra", {}})}}}),
  });
}

TEST(KeyedArchiveTest, EveryKindSurvivesTheRoundTrip) {
  std::string error;
  const Value back = archive::decode(archive::encode(everyKind()), &error);
  EXPECT_EQ(back, everyKind()) << error;
  // Absent and null are easily merged by a format, so their kinds are checked separately.
  EXPECT_TRUE((*back.array())[0].isAbsent());
  EXPECT_TRUE((*back.array())[1].isNull());
  EXPECT_EQ(back.array()->back().record()->className, "ZQOrderModel");
}

TEST(KeyedArchiveTest, TopLevelLeavesAndNaNSurvive) {
  // An archived absent value also decodes to absent, so the result alone does not prove a failure;
  // the error string is what tells the two apart.
  for (const Value& value : {Value(), Value::null(), Value(""), Value(Record{"Empty", {}})}) {
    EXPECT_EQ(archive::decode(archive::encode(value)), value) << value.describe();
  }
  const Value nan = archive::decode(archive::encode(Value(std::nan(""))));
  ASSERT_TRUE(nan.isFloating());
  EXPECT_TRUE(std::isnan(*nan.floating()));
}

TEST(KeyedArchiveTest, TheBytesAreABinaryPropertyList) {
  const Data bytes = archive::encode(Value(1));
  // Stops the test here if there are fewer than 8 bytes, as the next line would read past the end.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
}

TEST(KeyedArchiveTest, ForeignAndDamagedBytesGiveAbsentAndAnError) {
  const Data good = archive::encode(everyKind());
  // Each entry fails at a different point: no property list at all, half an archive, a list
  // without the expected header, then another version. The last four keep the archiver name and
  // version 1 and vary only the content, so it is the unknown tag or the payload not fitting its
  // tag that must be refused.
  std::vector<Data> bad = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      Data(good.begin(), good.begin() + good.size() / 2),
      *plist::write(Value(Dictionary{{"$top", Value(1)}}), plist::Format::kBinary),
      *plist::write(Value(Array{Value("i"), Value(1)}), plist::Format::kBinary),
      *plist::write(Value(Dictionary{{"$archiver", Value("SarvendelKeyedArchive")},
                                     {"$version", Value(2)},
                                     {"$top", Value(Array{Value("n")})}}),
                    plist::Format::kBinary),
      *plist::write(Value(Dictionary{{"$archiver", Value("SarvendelKeyedArchive")},
                                     {"$version", Value(1)},
                                     {"$top", Value(Array{Value("?"), Value(1)})}}),
                    plist::Format::kBinary),
      *plist::write(Value(Dictionary{{"$archiver", Value("SarvendelKeyedArchive")},
                                     {"$version", Value(1)},
                                     {"$top", Value(Array{Value("i"), Value("not a number")})}}),
                    plist::Format::kBinary),
      *plist::write(Value(Dictionary{{"$archiver", Value("SarvendelKeyedArchive")},
                                     {"$version", Value(1)},
                                     {"$top", Value(Array{Value("d"), Value(Array{Value(Data{'k'})})})}}),
                    plist::Format::kBinary),
      *plist::write(Value(Dictionary{{"$archiver", Value("SarvendelKeyedArchive")},
                                     {"$version", Value(1)},
                                     {"$top", Value(Array{Value("m"), Value(Data{'x'})})}}),
                    plist::Format::kBinary),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    std::string error;
    EXPECT_TRUE(archive::decode(bad[i], &error).isAbsent()) << i;
    EXPECT_FALSE(error.empty()) << i;
  }
}

TEST(KeyedArchiveTest, RandomCorruptionNeverCrashes) {
  // The fixed seed makes each run try the same damage, so a failing round can be repeated.
  std::mt19937 random(99);
  const Data original = archive::encode(everyKind());
  for (int round = 0; round < 500; ++round) {
    Data bytes = original;
    const int flips = 1 + static_cast<int>(random() % 6);
    // Overwrites 1 to 6 bytes at random places. A place may come up twice or receive the value it
    // already had, so a round can leave the archive intact.
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    // Every fifth round also cuts the archive to a shorter length, possibly to nothing.
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    std::string error;
    // Either refused with a reason, or accepted (the damage hit a payload) without one.
    const Value value = archive::decode(bytes, &error);
    // Absent and an error must go together in both directions: the intact sample is an array, so
    // absent here should only come from a refusal.
    EXPECT_EQ(value.isAbsent(), !error.empty()) << error;
  }
}

TEST(KeyedArchiveTest, DeepArchivesAreRefusedNotOverflowed) {
  Value deep(Array{});
  for (int i = 0; i < 600; ++i) deep = Value(Array{deep});
  std::string error;
  // With 601 nested arrays the encoder still delivers bytes, and it is decode() that refuses them.
  // Code that archives very deep values therefore learns of the problem only on reading.
  EXPECT_TRUE(archive::decode(archive::encode(deep), &error).isAbsent());
  EXPECT_NE(error.find("too deep"), std::string::npos) << error;

  Value fine(Array{});
  // 101 levels must pass, so that the limit does not get in the way of ordinary nesting.
  for (int i = 0; i < 100; ++i) fine = Value(Array{fine});
  EXPECT_EQ(archive::decode(archive::encode(fine)), fine);
}

}  // namespace
}  // namespace platform
