/*
 * Round-trips values through plist::write and plist::read as XML and as binary, then hands the
 * reader foreign, cut and corrupted bytes, and finally goes through writeFile and readFile in a
 * temporary folder. The parameterised tests take their format from kFormats; one sample dictionary
 * serves as both input and expected result. Failure shows in two ways: writing gives an empty
 * optional or false, reading gives an absent Value. The tests then look into the error string,
 * often for a word that names the cause, so a refusal for another reason does not pass.
 */
#include "platform/codec/PropertyList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/ValuePrinter.h"

namespace platform {
namespace {

// Feeds both the parameterised suite and the corruption loop, so a format added here is covered by
// both.
const plist::Format kFormats[] = {plist::Format::kXml, plist::Format::kBinary};

// Each entry targets a way to lose data: markup characters and non-ASCII text need escaping or
// another encoding, the two INT64 limits expose narrowing, and 0.1 has no exact binary form, so
// its XML text needs enough digits. The date is a whole second because XML drops fractions. Keys
// are deliberately out of alphabetical order, so sorting them would change the sequence.
Value sampleValue() {
  return Value(Dictionary{
      {"name", Value("玩家 <one> & \"two\"")},
      {"level", Value(12)},
      {"negative", Value(-7)},
      {"huge", Value(static_cast<long long>(INT64_MAX))},
      {"smallest", Value(static_cast<long long>(INT64_MIN))},
      {"ratio", Value(0.1)},
      {"flag", Value(true)},
      {"off", Value(false)},
      {"bytes", Value(Data{0, 1, 2, 0xff})},
      {"when", Value(Date{1700000000})},
      {"empty", Value("")},
      {"list", Value(Array{Value(1), Value("two"), Value(Array{}), Value(Dictionary{})})},
      {"nested", Value(Dictionary{{"z", Value(1)}, {"a", Value(2)}})},
  });
}

class PropertyListTest : public ::testing::TestWithParam<plist::Format> {};

TEST_P(PropertyListTest, RoundTripsEveryPlainKind) {
  std::string error;
  const std::optional<Data> bytes = plist::write(sampleValue(), GetParam(), &error);
  // The fatal form matters: an empty optional must not be dereferenced in the read that follows.
  ASSERT_TRUE(bytes.has_value()) << error;
  const Value back = plist::read(*bytes, &error);
  EXPECT_EQ(back, sampleValue()) << error << "\n" << back.describe();
  // Top-level keys are compared on their own too, whatever dictionary equality takes into account.
  // Keys of the nested dictionary get no such extra check.
  EXPECT_EQ(back.dictionary()->keys(), sampleValue().dictionary()->keys());
}

TEST_P(PropertyListTest, TopLevelLeavesRoundTrip) {
  // The root of a property list need not be a dictionary; scalars and an empty array have to work
  // there as well.
  for (const Value& value : {Value("text"), Value(5), Value(2.5), Value(true), Value(Array{})}) {
    const std::optional<Data> bytes = plist::write(value, GetParam());
    ASSERT_TRUE(bytes.has_value()) << value.describe();
    EXPECT_EQ(plist::read(*bytes), value);
  }
}

TEST(PropertyListFormatTest, DatesKeepWholeSecondsInXmlAndFractionsInBinary) {
  // A quarter second is exact in a double, so the binary result can be compared for strict
  // equality. In XML 1700000000.25 comes back as 1700000000; rounding and cutting off would give
  // the same here, so the test does not tell them apart.
  const Value date(Date{1700000000.25});
  EXPECT_EQ(plist::read(*plist::write(date, plist::Format::kBinary)), date);
  EXPECT_EQ(plist::read(*plist::write(date, plist::Format::kXml)), Value(Date{1700000000}));
  const Value before2001(Date{-86400});
  EXPECT_EQ(plist::read(*plist::write(before2001, plist::Format::kBinary)), before2001);
}

// The kind is not kept: a Decimal goes out as text and comes back as a string Value. Its form is
// normalised on the way, so "4.990" returns as "4.99" without the trailing zero.
TEST_P(PropertyListTest, DecimalsAreWrittenAsText) {
  const std::optional<Data> bytes = plist::write(Value(*Decimal::parse("4.990")), GetParam());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(plist::read(*bytes), Value("4.99"));
}

TEST_P(PropertyListTest, ValuesAPlainListCannotHoldAreRefused) {
  struct Case {
    Value value;
    const char* reasonPart;
  };
  // The null inside an array inside a dictionary proves that the check descends into containers,
  // and the bad UTF-8 appears once as a value and once as a key. The text with an inner NUL is
  // given the length 8 (3 + 1 + 4); built from the bare literal it would end after "nul" and be a
  // valid text.
  const Case cases[] = {
      {Value(), "absent"},
      {Value::null(), "null"},
      {Value(Url{"https://x"}), "URL"},
      {Value(Record{"ZQOrderModel", {}}), "ZQOrderModel"},
      {Value(Dictionary{{"k", Value(Array{Value::null()})}}), "null"},
      {Value("bad \xff"), "UTF-8"},
      {Value(std::string("nul\0byte", 8)), "NUL"},
      {Value(Dictionary{{"\xfe", Value(1)}}), "UTF-8"},
      {Value(Date{1e12}), "date"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plist::write(c.value, GetParam(), &error).has_value()) << c.reasonPart;
    // The message must name the cause; for the record this is its own class name.
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, PropertyListTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) {
                           // GoogleTest requires distinct parameter names, so a third format would
                           // need a branch of its own instead of falling into "Binary".
                           return info.param == plist::Format::kXml ? std::string("Xml")
                                                                    : std::string("Binary");
                         });

TEST(PropertyListFormatTest, ReadsWhatOtherToolsWrite) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\"><dict>"
      "<key>CFBundleIdentifier</key><string>com.example.game</string>"
      "<key>Count</key><integer>-3</integer>"
      "<key>Enabled</key><true/>"
      "</dict></plist>";
  std::string error;
  // No format is passed: read has to recognise XML from the bytes themselves, here with a
  // declaration and a DOCTYPE in front.
  const Value value = plist::read(Data(xml.begin(), xml.end()), &error);
  EXPECT_EQ(value, Value(Dictionary{{"CFBundleIdentifier", Value("com.example.game")},
                                    {"Count", Value(-3)},
                                    {"Enabled", Value(true)}}))
      << error;
}

TEST(PropertyListFormatTest, DamagedBytesGiveAbsentAndAnError) {
  const Data binary = *plist::write(sampleValue(), plist::Format::kBinary);
  const Data xml = *plist::write(sampleValue(), plist::Format::kXml);
  // The cuts fail at different depths. A binary list starts with an 8-byte magic and ends with a
  // 32-byte trailer that locates the objects, so dropping the last 10 bytes leaves the objects
  // whole but the trailer unusable.
  std::vector<Data> damaged = {
      {},
      {'x', 'y', 'z'},
      Data(binary.begin(), binary.begin() + 8),                // magic only
      Data(binary.begin(), binary.begin() + binary.size() / 2),  // truncated
      Data(binary.begin(), binary.end() - 10),                  // trailer cut
      Data(xml.begin(), xml.begin() + xml.size() / 2),
  };
  for (const Data& bytes : damaged) {
    // Declared inside the loop, so a message from an earlier case cannot satisfy the check for
    // this one.
    std::string error;
    EXPECT_TRUE(plist::read(bytes, &error).isAbsent());
    EXPECT_FALSE(error.empty());
  }
}

// Bytes with the given run replaced by NUL bytes.
Data withNul(Data bytes, const std::string& run) {
  // Overwriting in place keeps the length, so the offsets in the binary list still hold and the
  // reader gets as far as the text itself. The first match is the one replaced, so `run` must not
  // occur earlier: 'Q' is 0x51, which is also the binary marker of a one-character ASCII text,
  // whereas "abQcd" has the marker 0x55.
  const auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
  EXPECT_NE(at, bytes.end());
  std::fill(at, at + static_cast<long>(run.size()), 0);
  return bytes;
}

TEST(PropertyListFormatTest, TextsHoldingNulInBinaryAreRefusedNotFatal) {
  // libplist aborts on such keys; they must be stopped before it sees them.
  const Data asciiKey = withNul(*plist::write(Value(Dictionary{{"abQcd", Value(1)}}),
                                              plist::Format::kBinary),
                                "Q");
  // The first character is outside ASCII, so the key is stored as big-endian UTF-16: 4E 2D 00 7F.
  // Blanking the run 00 7F turns the second character into U+0000. The run needs its explicit
  // length 2, since it begins with a NUL itself.
  const Data utf16Key = withNul(*plist::write(Value(Dictionary{{"\xe4\xb8\xad\x7f", Value(1)}}),
                                              plist::Format::kBinary),
                                std::string("\x00\x7f", 2));
  // The same damage in an array element, so that values are covered as well as keys.
  const Data text = withNul(*plist::write(Value(Array{Value("abQcd")}), plist::Format::kBinary), "Q");
  for (const Data& bytes : {asciiKey, utf16Key, text}) {
    std::string error;
    EXPECT_TRUE(plist::read(bytes, &error).isAbsent());
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  }
}

TEST(PropertyListFormatTest, RandomCorruptionNeverCrashes) {
  // Whatever comes back must be absent with an error, or a value; the point is no crash.
  std::mt19937 random(1234);
  // The generator has a fixed seed and mt19937 is fully specified, so a failing round comes up
  // again in the next run.
  for (plist::Format format : kFormats) {
    const Data original = *plist::write(sampleValue(), format);
    for (int round = 0; round < 300; ++round) {
      Data bytes = original;
      // Between 1 and 8 bytes are overwritten. A position may be drawn twice or receive the value
      // it already had, so a round can leave the bytes intact, which is why a returned value is
      // accepted too.
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
      }
      std::string error;
      const Value value = plist::read(bytes, &error);
      if (value.isAbsent()) {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

// GoogleTest builds a new fixture for each test, so tests do not see one another's files.
class PropertyListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/plist-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

TEST_F(PropertyListFileTest, WriteFileReplacesAtomicallyWithTheGivenMode) {
  const std::string path = folder_ + "/settings.plist";
  std::string error;
  ASSERT_TRUE(plist::writeFile(path, Value(Dictionary{{"v", Value(1)}}), plist::Format::kXml,
                               &error, 0600))
      << error;
  // The second write meets an existing file and also switches from XML to binary; reading back the
  // sample shows that nothing of the first list is left.
  ASSERT_TRUE(plist::writeFile(path, sampleValue(), plist::Format::kBinary, &error, 0600)) << error;
  EXPECT_EQ(plist::readFile(path, &error), sampleValue()) << error;

  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask strips the file-type bits: a regular file's 0100600 becomes 0600.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Only the target remains: no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(PropertyListFileTest, FailuresLeaveTheOldFileAndReportWhy) {
  const std::string path = folder_ + "/kept.plist";
  ASSERT_TRUE(plist::writeFile(path, Value(Dictionary{{"v", Value(1)}}), plist::Format::kXml));

  std::string error;
  // Null cannot be stored, so the write fails on its value; the old content read back below shows
  // that the target was left alone.
  EXPECT_FALSE(plist::writeFile(path, Value::null(), plist::Format::kXml, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(plist::readFile(path), Value(Dictionary{{"v", Value(1)}}));

  // Emptied so that the message of the previous failure cannot pass for the next one.
  error.clear();
  EXPECT_FALSE(plist::writeFile(folder_ + "/no/such/folder/x.plist", Value(1), plist::Format::kXml,
                                &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(PropertyListFileTest, ReadFileReportsMissingAndDamagedFiles) {
  std::string error;
  EXPECT_TRUE(plist::readFile(folder_ + "/missing.plist", &error).isAbsent());
  EXPECT_NE(error.find("missing.plist"), std::string::npos) << error;

  const std::string damaged = folder_ + "/damaged.plist";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read. The text starts with the binary magic, but its 16 bytes are too few to
  // hold a trailer.
  std::ofstream(damaged) << "bplist00 garbage";
  error.clear();
  EXPECT_TRUE(plist::readFile(damaged, &error).isAbsent());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
