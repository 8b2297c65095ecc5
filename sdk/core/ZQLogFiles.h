#pragma once
// The log files of the process: one file per start in a log folder, named by the start minute
// in local time ("yyyyMMddHHmm.txt"), and the redirection of standard output and error into one.
//
// Contract:
// - prepare() cuts a folder holding 10 or more entries down to the six whose names begin with
//   the largest numbers (the newest files; a name without leading digits counts 0), then makes
//   the minute's file when it is missing. A second start in the same minute reuses that file.
//   Failures are not reported: the path is returned whatever happened.
// - redirectStandardStreams() reopens descriptors 1 and 2 on the file for appending. A path that
//   is not plain ASCII, or a file that cannot be opened, leaves both streams as they are.
//   Nothing reverts it.
// Thread-safety: callable from any thread; the folder and the two descriptors are the shared
// state, so the process runs them once, at launch.

#include <string>

class ZQLogFiles {
 public:
  ZQLogFiles() = delete;

  // The folder keeps at most this many entries after a cut, before the new file is added.
  static constexpr size_t kKeptAfterPruning = 6;
  // A folder with this many entries or more is cut.
  static constexpr size_t kPruningThreshold = 10;

  // Prunes `folder` (made with its parents when missing) and makes the file of the minute of
  // `unixSeconds`; returns its path.
  static std::string prepare(const std::string& folder, double unixSeconds);
  static void redirectStandardStreams(const std::string& path);
};
