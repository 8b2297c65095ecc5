#include "tests/support/FreshProcess.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/Files.h"
#include "tests/support/TestDevice.h"

extern char** environ;

namespace {

// Runs `body`, writes each failure it records to standard error, and answers whether there was
// one. A new process of a death test forwards no test events, so failures are collected here.
bool failsReported(const std::function<void()>& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  bool failed = false;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    failed = true;
    std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                 result.line_number(), result.message());
  }
  return failed;
}

// The exit status of the child `pid` once it ends; -1 when there is none or it did not exit.
int exitStatusOf(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

void inFreshProcess(const std::function<void()>& body) {
  // Re-runs the program for this case alone, so that nothing made by earlier cases exists.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool failed = failsReported(body);
        std::fflush(nullptr);
        _exit(failed ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

int runTestInFreshProcess(const std::string& testName, const std::vector<std::string>& environment,
                          const std::string& logPath) {
  std::vector<char*> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.push_back(*entry);
  for (const std::string& setting : environment) entries.push_back(const_cast<char*>(setting.c_str()));
  entries.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + testName;
  char* arguments[] = {program.data(), filter.data(), nullptr};

  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::execve(program.c_str(), arguments, entries.data());
    _exit(127);
  }
  return exitStatusOf(pid);
}

int runInChildProcess(int outputFd, const std::function<int()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    ::dup2(outputFd, STDOUT_FILENO);
    ::dup2(outputFd, STDERR_FILENO);
    const int status = body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
  }
  return exitStatusOf(pid);
}

ChildOutputFile::ChildOutputFile() : folder_(TestDevice::makeTemporaryFolder()) {
  fd_ = ::open((folder_ + "/out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
}

ChildOutputFile::~ChildOutputFile() {
  ::close(fd_);
  std::filesystem::remove_all(folder_);
}

std::string ChildOutputFile::contents() const { return fileContents(folder_ + "/out"); }
