/*
 * Checks the recorder that appends kit calls as JSON lines to a file per kit, and the static
 * reader that turns such a file back into dictionaries. Most tests write through a recorder and
 * then look at the parsed records, or at the raw lines where the exact text matters. The file is
 * the only link between writing and reading, so a reopened device, a torn line or several writers
 * can be tested by acting on the file or the device in between. The fixture's manual clock makes
 * the recorded times exact.
 */
#include "kits/KitRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/SystemLog.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"
#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

namespace {

using platform::Dictionary;
using platform::Value;

class KitRecorderTest : public TestDeviceFixture {
 protected:
  // The clock is declared before its override because members are built in this order and
  // destroyed in reverse, so the override never refers to a dead clock. The fraction .5 is exact
  // in a double, which keeps the expected text free of rounding digits.
  platform::ManualClock clock_{1700000000.5};
  platform::ScopedClockOverride clockOverride_{clock_};
};

TEST_F(KitRecorderTest, WritesOneCompactObjectPerLineUnderTheDeviceFolder) {
  kits::KitRecorder recorder("demo");
  recorder.record("start", {{"appId", "a/b"}, {"count", 3}});
  clock_.advance(2);
  recorder.record("stop");

  EXPECT_EQ(recorder.path(), testDevice.deviceFolder() + "/kits/demo.jsonl");
  // The raw lines pin what parsing would hide: the reserved keys come first, the arguments keep
  // their order, there are no spaces, and the slash of "a/b" is written as "\/".
  EXPECT_EQ(fileLines(recorder.path()),
            (std::vector<std::string>{
                R"({"kit":"demo","call":"start","time":1700000000.5,"appId":"a\/b","count":3})",
                R"({"kit":"demo","call":"stop","time":1700000002.5})"}));
  std::vector<Dictionary> records = kits::KitRecorder::read("demo");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["appId"], Value("a/b"));
  EXPECT_EQ(records[1]["call"], Value("stop"));
  // Masking with perms::all drops the set-id and sticky bits, so the comparison demands exactly
  // mode 0600.
  EXPECT_EQ(std::filesystem::status(recorder.path()).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(KitRecorderTest, WritesValuesJsonCannotHoldAsTheirText) {
  kits::KitRecorder recorder("demo");
  // An absent Value() is treated by its place: as a dictionary entry it vanishes, while in a list
  // it becomes null, so the items after it keep their positions.
  Dictionary nested{{"when", platform::Date{0}}, {"gone", Value()}};
  recorder.record("call", {
                              {"url", platform::Url{"fb1://x?y=1"}},
                              {"bytes", platform::Data{1, 2}},
                              {"nan", std::numeric_limits<double>::quiet_NaN()},
                              {"list", platform::Array{Value(), Value(1)}},
                              {"nested", nested},
                              {"kit", "not mine"},
                          });

  std::vector<Dictionary> records = kits::KitRecorder::read("demo");
  ASSERT_EQ(records.size(), 1u);
  const Dictionary& r = records[0];
  EXPECT_EQ(r["kit"], Value("demo")) << "reserved keys are not replaced by arguments";
  EXPECT_EQ(r["url"], Value("fb1://x?y=1"));
  EXPECT_EQ(r["bytes"], Value(Value(platform::Data{1, 2}).describe()));
  EXPECT_EQ(r["nan"], Value(Value(std::nan("")).describe()));
  EXPECT_EQ(r["list"], Value(platform::Array{Value::null(), Value(1)}));
  EXPECT_EQ(r["nested"]["when"], Value(Value(platform::Date{0}).describe()));
  EXPECT_FALSE(r["nested"].dictionary()->contains("gone"));
}

TEST_F(KitRecorderTest, TextThatIsNotUtf8StillLeavesARecordOfTheCall) {
  kits::KitRecorder recorder("demo");
  // The byte 0xff occurs in no valid UTF-8 text. The record keeps its reserved keys, loses the
  // arguments and gains an "unwritable" text instead.
  recorder.record("track", {{"event", std::string("bad\xff")}});

  std::vector<Dictionary> records = kits::KitRecorder::read("demo");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["call"], Value("track"));
  EXPECT_TRUE(records[0]["unwritable"].isText());
  EXPECT_FALSE(records[0].contains("event"));
}

TEST_F(KitRecorderTest, AppendsAcrossAReopenOfTheDevice) {
  kits::KitRecorder("demo").record("first");
  platform::Device::open(testDevice.deviceFolder());  // a restart of the device
  kits::KitRecorder("demo").record("second");

  std::vector<Dictionary> records = kits::KitRecorder::read("demo");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["call"], Value("first"));
  EXPECT_EQ(records[1]["call"], Value("second"));
}

TEST_F(KitRecorderTest, FollowsTheCurrentDevice) {
  kits::KitRecorder recorder("demo");
  // One recorder serves both devices, so its file must be looked up at each call and not fixed
  // when the recorder is built.
  recorder.record("onFirst");
  std::string other = testDevice.deviceFolder() + "-other";  // removed with the test device
  platform::Device::open(other);
  recorder.record("onOther");

  EXPECT_EQ(fileLines(other + "/kits/demo.jsonl").size(), 1u);
  EXPECT_EQ(kits::KitRecorder::read("demo", "onOther").size(), 1u);
  platform::Device::open(testDevice.deviceFolder());
  EXPECT_EQ(kits::KitRecorder::read("demo", "onFirst").size(), 1u);
  EXPECT_TRUE(kits::KitRecorder::read("demo", "onOther").empty());
}

TEST_F(KitRecorderTest, ALineTornByACrashDoesNotSwallowTheNextRecord) {
  kits::KitRecorder recorder("demo");
  recorder.record("before");
  // The temporary stream is closed at the end of this statement, so the fragment is in the file,
  // without a newline, before the next record is appended.
  std::ofstream(recorder.path(), std::ios::app) << R"({"kit":"demo","call":"tor)";
  recorder.record("after");

  std::vector<Dictionary> records = kits::KitRecorder::read("demo");
  // Two records, not three: the reader skips the fragment, and "after" is still readable because
  // it does not continue the torn line.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["call"], Value("before"));
  EXPECT_EQ(records[1]["call"], Value("after"));
}

TEST_F(KitRecorderTest, ReadsNothingWhenTheKitRecordedNothing) {
  EXPECT_TRUE(kits::KitRecorder::read("never").empty());
}

TEST_F(KitRecorderTest, AFailedWriteIsLoggedAndDoesNotThrow) {
  // A file where the kits folder should be.
  std::ofstream(testDevice.deviceFolder() + "/kits") << "in the way";
  platform::ScopedSystemLogCapture log;
  EXPECT_NO_THROW(kits::KitRecorder("demo").record("lost"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("kits/demo.jsonl"), std::string::npos);
}

TEST(KitRecorderNameTest, RefusesNamesThatAreNoPlainFileName) {
  for (const char* name : {"", "../escape", "a/b", "Upper", "dot.ted", "sp ace"}) {
    EXPECT_THROW(kits::KitRecorder{name}, std::invalid_argument) << name;
    // Reading applies the same name rule as construction, so "../escape" cannot name a file
    // outside the folder there either.
    EXPECT_THROW(kits::KitRecorder::read(name), std::invalid_argument) << name;
  }
  EXPECT_NO_THROW(kits::KitRecorder{"kit_2-b"});
}

TEST_F(KitRecorderTest, ConcurrentRecordsStayWholeAndKeepEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 150;
  // Longer than the kernel's atomic pipe write, so a torn write would show.
  const std::string filler(6000, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it; the filler is shared by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      // Each thread has its own recorder while four threads share each file, so a lock inside one
      // recorder object would not be enough to keep lines whole.
      kits::KitRecorder recorder(t % 2 == 0 ? "even" : "odd");
      for (int i = 0; i < kPerThread; ++i) {
        recorder.record("log", {{"thread", t}, {"seq", i}, {"filler", filler}});
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (const char* kit : {"even", "odd"}) {
    std::vector<std::string> lines = fileLines(kits::KitRecorder::pathOf(kit));
    std::vector<Dictionary> records = kits::KitRecorder::read(kit);
    // Four threads with 150 records each make 600 lines per kit.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads / 2 * kPerThread)) << kit;
    ASSERT_EQ(records.size(), lines.size()) << kit << ": every line is one whole object";
    // Holds the next expected "seq" of each thread. Threads may interleave freely, but each one's
    // own records must appear as 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    for (const Dictionary& r : records) {
      int t = static_cast<int>(r["thread"].integerValue());
      EXPECT_EQ(r["seq"].integerValue(), next[t]++) << "thread " << t;
      EXPECT_EQ(r["filler"], Value(filler));
    }
  }
}

}  // namespace
