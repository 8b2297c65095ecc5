#include "sdk/core/ZQSDK_Tool.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Runtime.h"
#include "platform/base/SystemLog.h"
#include "platform/task/Clock.h"
#include "sdk/core/ZQSDK_Tool_Date.h"
#include "sdk/core/ZQSDK_Tool_File.h"
#include "sdk/core/ZQSDK_Tool_RunTime.h"
#include "tests/support/Files.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestDevice.h"

namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::Value;

bool anyLineStartsWith(const std::vector<std::string>& lines, std::string_view prefix) {
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) return true;
  }
  return false;
}

// --- Empty values and lookups -------------------------------------------------------------

TEST(ZQSDK_ToolTest, IsEntiyWithKeyReplacesOnlyAbsent) {
  EXPECT_EQ(ZQSDK_Tool::isEntiyWithKey(Value()), Value(""));
  EXPECT_EQ(ZQSDK_Tool::isEntiyWithKey(Value::null()), Value::null());
  EXPECT_EQ(ZQSDK_Tool::isEntiyWithKey(Value(0)), Value(0));
  EXPECT_EQ(ZQSDK_Tool::isEntiyWithKey(Value("x")), Value("x"));
}

TEST(ZQSDK_ToolTest, IsEmpty) {
  const struct {
    Value object;
    bool empty;
  } cases[] = {
      {Value(), true},
      {Value::null(), true},
      {Value(""), true},
      {Value("  "), true},
      {Value(" \t "), true},
      {Value("\u00A0\u3000"), true},  // no-break and ideographic spaces are horizontal blanks
      {Value("\n"), false},           // line breaks are content
      {Value(" a "), false},
      {Value("0"), false},
      {Value(0), false},
      {Value(Dictionary{}), false},
      {Value(Array{}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQSDK_Tool::isEmpty(c.object), c.empty) << c.object.describe();
  }
}

TEST(ZQSDK_ToolTest, GetValueFromDicWithDic) {
  const Dictionary dictionary{{"a", 1}, {"n", Value::null()}};
  EXPECT_EQ(ZQSDK_Tool::getValueFromDicWithDic(dictionary, "a"), Value(1));
  EXPECT_TRUE(ZQSDK_Tool::getValueFromDicWithDic(dictionary, "n").isNull());
  EXPECT_TRUE(ZQSDK_Tool::getValueFromDicWithDic(dictionary, "missing").isAbsent());
  EXPECT_TRUE(ZQSDK_Tool::getValueFromDicWithDic(Array{Value("a")}, "a").isAbsent());
  EXPECT_TRUE(ZQSDK_Tool::getValueFromDicWithDic(Value(), "a").isAbsent());
}

TEST(ZQSDK_ToolTest, GetMutDicWithDicCopiesDictionariesOnly) {
  const Dictionary dictionary{{"a", 1}};
  Dictionary copy = ZQSDK_Tool::getMutDicWithDic(dictionary);
  copy.set("b", 2);
  EXPECT_EQ(copy, (Dictionary{{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(ZQSDK_Tool::getMutDicWithDic(Array{Value(1)}).empty());
  EXPECT_TRUE(ZQSDK_Tool::getMutDicWithDic(Value()).empty());
}

// --- JSON text ----------------------------------------------------------------------------

TEST(ZQSDK_ToolTest, JsonOfADictionaryIsPrettyWithoutLineBreaks) {
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Dictionary{{"a", 1}}), "{  \"a\" : 1}");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Dictionary{{"a", Dictionary{{"b", Array{1, "x/y"}}}}}),
            "{  \"a\" : {    \"b\" : [      1,      \"x\\/y\"    ]  }}");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Dictionary{{"t", "line\nbreak"}}),
            "{  \"t\" : \"line\\nbreak\"}");  // escaped line feeds inside texts stay
}

TEST(ZQSDK_ToolTest, JsonOfAnythingButADictionaryIsEmpty) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Value()), "");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Array{1}), "");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Value("{}")), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST(ZQSDK_ToolTest, JsonWriteFailureIsLogged) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithDic(Dictionary{{"when", Date{1}}}), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("getJsonStrWithDic-->"));
}

TEST(ZQSDK_ToolTest, JsonOfAnArrayIsCompact) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithArray(Array{1, "a/b", Dictionary{{"k", true}}}),
            "[1,\"a\\/b\",{\"k\":true}]");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithArray(Dictionary{{"a", 1}}), "");
  EXPECT_EQ(ZQSDK_Tool::getJsonStrWithArray(Array{Date{1}}), "");
  EXPECT_TRUE(anyLineStartsWith(log.lines(), "getJsonStrWithArray-->"));
}

TEST(ZQSDK_ToolTest, GetJsonWithStr) {
  const struct {
    Value text;
    Value parsed;
  } cases[] = {
      {Value("[1,\"a\"]"), Value(Array{1, "a"})},
      {Value("{\"a\":{\"b\":2}}"), Value(Dictionary{{"a", Dictionary{{"b", 2}}}})},
      {Value("{"), Value(Dictionary{})},
      {Value("not json"), Value(Dictionary{})},
      {Value("1"), Value(Dictionary{})},  // bare scalars are not accepted at the top
      {Value("  "), Value(Dictionary{})},
      {Value(), Value(Dictionary{})},
      {Value::null(), Value(Dictionary{})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(c.text), c.parsed) << c.text.describe();
  }
}

TEST(ZQSDK_ToolTest, GetJsonWithStrOfANonTextIsLoggedAndEmpty) {
  platform::ScopedSystemLogCapture log;
  EXPECT_EQ(ZQSDK_Tool::getJsonWithStr(Value(5)), Value(Dictionary{}));
  EXPECT_TRUE(anyLineStartsWith(log.lines(), "getJsonWithStr-->"));
}

TEST(ZQSDK_ToolTest, GetData) {
  EXPECT_EQ(ZQSDK_Tool::getData(platform::Data{1, 2}), (platform::Data{1, 2}));
  EXPECT_EQ(ZQSDK_Tool::getData(Value("é")), (platform::Data{0xC3, 0xA9}));
  const std::optional<platform::Data> json = ZQSDK_Tool::getData(Dictionary{{"a", 1}});
  ASSERT_TRUE(json);
  EXPECT_EQ(std::string(json->begin(), json->end()), "{\n  \"a\" : 1\n}");
  EXPECT_FALSE(ZQSDK_Tool::getData(Value(1)));
  EXPECT_FALSE(ZQSDK_Tool::getData(Array{}));
  EXPECT_FALSE(ZQSDK_Tool::getData(Dictionary{{"when", Date{1}}}));
}

// --- URL encoding -------------------------------------------------------------------------

TEST(ZQSDK_ToolTest, UrlEncodedString) {
  const struct {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"a b&c", "a%20b%26c"},
      {"?!@#$^&%*+,:;='\"`<>()[]{}/\\| ",
       "%3F%21%40%23%24%5E%26%25%2A%2B%2C%3A%3B%3D%27%22%60%3C%3E%28%29%5B%5D%7B%7D%2F%5C%7C%20"},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"é中文", "é中文"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQSDK_Tool::urlEncodedString(c.text), c.encoded) << c.text;
}

// --- Bundle property lists ----------------------------------------------------------------

class ZQSDK_ToolBundleTest : public TestDeviceFixture {};

TEST_F(ZQSDK_ToolBundleTest, ReadsADictionaryPropertyListOfTheMainBundle) {
  testDevice.writeBundlePlist("Settings.plist", Dictionary{{"app_id", "1"}});
  EXPECT_EQ(ZQSDK_Tool::getPlistDicWithPlistName("Settings"), Value(Dictionary{{"app_id", "1"}}));
}

TEST_F(ZQSDK_ToolBundleTest, GivesAbsentForMissingDamagedOrNonDictionaryLists) {
  testDevice.writeBundlePlist("List.plist", Array{1, 2});
  testDevice.writeBundleFile("Damaged.plist", "<plist><dict><key>");
  EXPECT_TRUE(ZQSDK_Tool::getPlistDicWithPlistName("Missing").isAbsent());
  EXPECT_TRUE(ZQSDK_Tool::getPlistDicWithPlistName("List").isAbsent());
  EXPECT_TRUE(ZQSDK_Tool::getPlistDicWithPlistName("Damaged").isAbsent());
}

// --- Log redirection ----------------------------------------------------------------------
// Runs in a child process: the redirection is for the rest of the process's life.

class ZQSDK_ToolLogTest : public TestDeviceFixture {
 protected:
  static constexpr const char* kLogName = "log20231114221320.txt";  // the manual clock, UTC

  static void runInUtcWithNonTerminalOutput() {
    setenv("TZ", "UTC", 1);
    tzset();
    std::FILE* devNull = std::fopen("/dev/null", "w");
    dup2(fileno(devNull), STDOUT_FILENO);
  }

  std::string logFolder() const { return testDevice.device().documentsPath() + "/iOSLog"; }
};

TEST_F(ZQSDK_ToolLogTest, RedirectsBothStreamsToAFreshFile) {
  fs::create_directories(logFolder());
  std::ofstream(logFolder() + "/" + kLogName) << "left from before\n";

  ChildOutputFile output;
  ASSERT_EQ(runInChildProcess(output.fd(), [] {
              runInUtcWithNonTerminalOutput();
              platform::ManualClock clock;
              platform::ScopedClockOverride useClock(clock);
              ZQSDK_Tool::collectZQlogToDocumentFolder();
              std::printf("to standard output\n");
              std::fprintf(stderr, "to standard error\n");
              return 0;
            }),
            0);

  const std::string contents = fileContents(logFolder() + "/" + kLogName);
  EXPECT_EQ(contents.find("left from before"), std::string::npos);
  EXPECT_NE(contents.find("to standard output\n"), std::string::npos);
  EXPECT_NE(contents.find("to standard error\n"), std::string::npos);
}

TEST_F(ZQSDK_ToolLogTest, AFailureIsLoggedAndKeepsTheStreams) {
  fs::create_directories(testDevice.device().documentsPath());
  std::ofstream(logFolder()) << "a file where the folder should be";

  ChildOutputFile output;
  EXPECT_EQ(runInChildProcess(output.fd(), [] {
              runInUtcWithNonTerminalOutput();
              platform::ScopedSystemLogCapture log;
              ZQSDK_Tool::collectZQlogToDocumentFolder();
              const bool logged = anyLineStartsWith(log.lines(), "collect log init error -->");
              std::fprintf(stderr, "still standard error\n");
              return logged ? 0 : 1;
            }),
            0);
  EXPECT_NE(output.contents().find("still standard error"), std::string::npos);
}

// --- Subclasses, dates and files ----------------------------------------------------------

TEST(ZQSDK_Tool_RunTimeTest, FindsDirectSubclassesOnly) {
  platform::Runtime& runtime = platform::Runtime::shared();
  runtime.registerClass("ToolTestComponent");
  runtime.registerClass("ToolTestPush", "ToolTestComponent");
  runtime.registerClass("ToolTestRemotePush", "ToolTestPush");
  EXPECT_EQ(ZQSDK_Tool_RunTime::findSubClass("ToolTestComponent"),
            std::vector<std::string>{"ToolTestPush"});
  EXPECT_TRUE(ZQSDK_Tool_RunTime::findSubClass("ToolTestRemotePush").empty());
}

TEST(ZQSDK_Tool_DateTest, ReadsTheDeviceClock) {
  platform::ManualClock clock(1700000000.4567);
  platform::ScopedClockOverride useClock(clock);
  EXPECT_EQ(ZQSDK_Tool_Date::qp_getCurrentTimeToMilliSecond(), 1700000000456);
  EXPECT_EQ(ZQSDK_Tool_Date::qp_getCurrentTimeStringToMilliSecond(), "1700000000457");
  EXPECT_EQ(ZQSDK_Tool_Date::qp_getCurrentTimeBySecond(), "1700000000");
  clock.advance(0.2);
  EXPECT_EQ(ZQSDK_Tool_Date::qp_getCurrentTimeBySecond(), "1700000001");  // nearest second
}

class ZQSDK_Tool_FileTest : public TestDeviceFixture {};

TEST_F(ZQSDK_Tool_FileTest, DocumentsPathIsTheDevicesDocumentsFolder) {
  EXPECT_EQ(ZQSDK_Tool_File::getDocumentsPath(), testDevice.device().documentsPath());
}

TEST_F(ZQSDK_Tool_FileTest, CreatesFoldersWithTheirParents) {
  const std::string path = ZQSDK_Tool_File::createFolderWithFolderName("logs/today");
  EXPECT_EQ(path, testDevice.device().documentsPath() + "/logs/today");
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(ZQSDK_Tool_File::createFolderWithFolderName("logs/today"), path);  // already there
}

TEST_F(ZQSDK_Tool_FileTest, AFileInTheWayStaysAndThePathIsStillGiven) {
  const std::string documents = testDevice.device().documentsPath();
  fs::create_directories(documents);
  std::ofstream(documents + "/taken") << "x";
  EXPECT_EQ(ZQSDK_Tool_File::createFolderWithFolderName("taken"), documents + "/taken");
  EXPECT_TRUE(fs::is_regular_file(documents + "/taken"));
}

TEST_F(ZQSDK_Tool_FileTest, ExistsAndRemove) {
  const std::string folder = ZQSDK_Tool_File::createFolderWithFolderName("box");
  const std::string file = folder + "/item.txt";
  std::ofstream(file) << "x";

  EXPECT_TRUE(ZQSDK_Tool_File::isFileExitsAtPath(folder));
  EXPECT_TRUE(ZQSDK_Tool_File::isFileExitsAtPath(file));
  EXPECT_TRUE(ZQSDK_Tool_File::removeFile(file));
  EXPECT_FALSE(ZQSDK_Tool_File::isFileExitsAtPath(file));
  EXPECT_FALSE(ZQSDK_Tool_File::removeFile(file));

  std::ofstream(folder + "/again.txt") << "x";
  EXPECT_TRUE(ZQSDK_Tool_File::removeFile(folder));  // a folder goes with its contents
  EXPECT_FALSE(ZQSDK_Tool_File::isFileExitsAtPath(folder));
}

}  // namespace
