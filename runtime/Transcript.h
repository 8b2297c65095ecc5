#pragma once
// The record of what the game saw, one line each, written and flushed line by line (so a run
// that is killed keeps every line it wrote):
//   "<game object> <method> <message>"   a message the game received, exactly as sent
//   "at-once <name> <answer JSON>"       the answer of an at-once call
// Contract: a transcript without a file writes nothing. The file is made anew when opened.
// Thread-safety: every member may be called from any thread; lines never interleave.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace runtime {

class Transcript {
 public:
  Transcript() = default;
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // False (the reason in `error`) when the file cannot be made.
  bool open(const std::string& path, std::string* error);
  void message(std::string_view gameObject, std::string_view method, std::string_view text);
  void atOnce(std::string_view name, std::string_view answerJson);

 private:
  void writeLine(const std::string& line);

  std::mutex mutex_;
  std::FILE* file_ = nullptr;  // guarded by mutex_
};

}  // namespace runtime
