#pragma once
// Running test code in a fresh process: this test program started again, so that nothing made
// by earlier cases (singletons, the main bundle, the device) exists there.
// - inFreshProcess(body) starts the program again for the running case (gtest's thread-safe
//   death-test style) and runs `body` there. The case fails unless `body` finished without a
//   failure; the new process's failures show in the case's failure message.
// - runTestInFreshProcess() starts the program again for another test alone, with `environment`
//   ("NAME=value" entries) added to this process's, and its standard output and error in the
//   file `logPath`; it answers the exit status, -1 when the process did not exit normally.
// - runInChildProcess() is for code that changes its process for good (its streams, its time
//   zone) yet needs the case's state as it is (its folders, its clock): a fork of this process,
//   not a fresh one. The child's standard output and error go to `outputFd` (a ChildOutputFile's
//   when the case reads them), `body`'s result is its exit status, and it answers that status,
//   -1 when the child did not exit normally. This process's own streams are never touched.
// Thread-safety: call on the test thread.

#include <functional>
#include <string>
#include <vector>

void inFreshProcess(const std::function<void()>& body);

int runTestInFreshProcess(const std::string& testName, const std::vector<std::string>& environment,
                          const std::string& logPath);

int runInChildProcess(int outputFd, const std::function<int()>& body);

// A child's standard output and error as a plain file (not a terminal), removed with the object.
class ChildOutputFile {
 public:
  ChildOutputFile();
  ~ChildOutputFile();
  ChildOutputFile(const ChildOutputFile&) = delete;
  ChildOutputFile& operator=(const ChildOutputFile&) = delete;

  int fd() const { return fd_; }
  std::string contents() const;

 private:
  std::string folder_;
  int fd_;
};
