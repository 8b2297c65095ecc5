/*
 * Checks that log lines reach each active capture whole, including nested captures and lines from
 * several threads at once. A capture collects from its construction until the end of its scope.
 */
#include "platform/base/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(SystemLogTest, CaptureReceivesWholeLinesWithoutTheirNewline) {
  ScopedSystemLogCapture capture;
  systemLog("first");
  systemLog("second\n");
  systemLog("中文 line");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first", "second", "中文 line"}));
}

TEST(SystemLogTest, NestedCapturesEachReceiveLines) {
  ScopedSystemLogCapture outer;
  systemLog("a");
  {
    ScopedSystemLogCapture inner;
    systemLog("b");
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"b"}));
  }
  // The outer capture also gets "b", so an inner one does not divert lines from it.
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(SystemLogTest, ConcurrentLinesStayWhole) {
  ScopedSystemLogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) systemLog("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 400u);
  // Searching backwards from index 0 can match only at the start, so this is a prefix test.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
}  // namespace platform
