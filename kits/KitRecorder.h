#pragma once
// KitRecorder: what a stand-in kit was asked, written where a person can read it.
//
// Contract:
// - record() appends one compact JSON object to <current device folder>/kits/<kit>.jsonl:
//   {"kit": <kit>, "call": <call>, "time": <Clock::current() seconds>, ...arguments}, one line,
//   written and flushed before record() returns. The file is only ever appended to, so records
//   of earlier runs of the same device stay in front of the new ones.
// - The device is looked up at every record, so a test that opens a new device folder gets a
//   new file. Arguments that JSON cannot hold (dates, data, records, URLs, non-finite numbers)
//   are written as their "%@" text; absent arguments are left out, and so are arguments named
//   "kit", "call" or "time". A line torn by a crash is closed before the next record.
// - A record that cannot be written (no such folder, a full disk) is lost with one system log
//   line; kits never fail because of their records.
// Thread-safety: record() and read() may be called from any thread; lines of concurrent
// records never interleave, and each thread's records keep their order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace kits {

class KitRecorder {
 public:
  // `kit` names the file: lower-case letters, digits, '-' and '_' only (std::invalid_argument
  // otherwise), since it becomes part of a path.
  explicit KitRecorder(std::string kit);

  const std::string& kit() const { return kit_; }
  // <current device folder>/kits/<kit>.jsonl
  std::string path() const { return pathOf(kit_); }
  static std::string pathOf(std::string_view kit);

  void record(std::string_view call, const platform::Dictionary& arguments = {}) const;

  // For tests and tools: every record of `kit` on the current device, oldest first. Lines that
  // are not a JSON object (a line torn by a crash) are skipped; no file gives no records.
  static std::vector<platform::Dictionary> read(std::string_view kit);
  // As read(), only the records of one call.
  static std::vector<platform::Dictionary> read(std::string_view kit, std::string_view call);

 private:
  std::string kit_;
};

}  // namespace kits
