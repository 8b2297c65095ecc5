#include "tests/support/LogCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

namespace {

std::string capturePath(const std::string& folder) { return folder + "/stdout.txt"; }

}  // namespace

StdoutCapture::StdoutCapture() : folder_(TestDevice::makeTemporaryFolder()) {
  std::fflush(stdout);
  savedStdout_ = dup(STDOUT_FILENO);
  const int fd =
      open(capturePath(folder_).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

StdoutCapture::~StdoutCapture() {
  const std::string captured = text();
  dup2(savedStdout_, STDOUT_FILENO);
  close(savedStdout_);
  std::fwrite(captured.data(), 1, captured.size(), stdout);
  std::fflush(stdout);
  std::filesystem::remove_all(folder_);
}

std::string StdoutCapture::text() const {
  std::fflush(stdout);
  return fileContents(capturePath(folder_));
}

std::string LogCapture::text() const {
  std::string all = output_.text();
  for (const std::string& line : systemLog_.lines()) all += line + "\n";
  return all;
}
