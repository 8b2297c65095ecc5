#pragma once
// What a test reads of the logs while it runs.
//
// StdoutCapture: standard output (where the SDK logger writes) goes to a file while it exists,
// so that a test can read the lines as they come; at the end it is handed on to the real
// standard output, so that nothing written meanwhile (test failures included) is lost.
// LogCapture: that and the system log, read as one text.
//
//   LogCapture log;
//   ...
//   EXPECT_TRUE(log.contains("登录成功"));
//
// Not thread-safe: make, use and destroy them on the test thread (the code under test may
// write from any thread).

#include <string>

#include "platform/base/SystemLog.h"

class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Standard output so far.
  std::string text() const;
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  std::string folder_;
  int savedStdout_ = -1;
};

class LogCapture {
 public:
  // Both logs so far, as one text: standard output, then the system log's lines.
  std::string text() const;
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  StdoutCapture output_;
  platform::ScopedSystemLogCapture systemLog_;
};
