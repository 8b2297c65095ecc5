/*
 * Captures what a test prints by pointing the process's standard output at a file in a temporary
 * folder, and joins that text with the system log's lines on request. The destructor puts the old
 * output back and replays the captured text there.
 */
#include "tests/channels/ChannelsTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestDevice.h"

namespace channelstest {

LogCapture::LogCapture() : folder_(TestDevice::makeTemporaryFolder()) {
  std::fflush(stdout);
  savedStdout_ = dup(STDOUT_FILENO);
  const std::string path = folder_ + "/stdout.txt";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

LogCapture::~LogCapture() {
  // Must be read before the descriptor is restored: reading flushes stdout, and buffered text has
  // to land in the file.
  const std::string captured = stdoutText();
  dup2(savedStdout_, STDOUT_FILENO);
  close(savedStdout_);
  std::fwrite(captured.data(), 1, captured.size(), stdout);
  std::fflush(stdout);
  std::filesystem::remove_all(folder_);
}

std::string LogCapture::stdoutText() const {
  std::fflush(stdout);
  std::ifstream file(folder_ + "/stdout.txt", std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::string LogCapture::text() const {
  std::string all = stdoutText();
  for (const std::string& line : systemLog_.lines()) all += line + "\n";
  return all;
}

}  // namespace channelstest
