#pragma once
// What the SDK logs while a LogCapture exists: standard output (the SDK logger), written to a
// file and handed on to the real standard output at the end, and the system log.
// Header-only, so that the account and channel test programs can both use it.
// Not thread-safe: make, use and destroy it on the test thread.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SystemLog.h"
#include "tests/support/TestDevice.h"

namespace accounttest {

class LogCapture {
 public:
  LogCapture() : folder_(TestDevice::makeTemporaryFolder()) {
    std::fflush(stdout);
    savedStdout_ = dup(STDOUT_FILENO);
    const int fd = open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~LogCapture() {
    const std::string captured = stdoutText();
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    std::fwrite(captured.data(), 1, captured.size(), stdout);
    std::fflush(stdout);
    std::filesystem::remove_all(folder_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Both logs so far, as one text.
  std::string text() const {
    std::string all = stdoutText();
    for (const std::string& line : systemLog_.lines()) all += line + "\n";
    return all;
  }
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  std::string path() const { return folder_ + "/stdout.txt"; }
  std::string stdoutText() const {
    std::fflush(stdout);
    std::ifstream file(path(), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
  }

  std::string folder_;
  int savedStdout_ = -1;
  platform::ScopedSystemLogCapture systemLog_;
};

}  // namespace accounttest
