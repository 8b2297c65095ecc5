/*
 * Appends lines to a file under a mutex. message() and atOnce() build a full line first and hand
 * it to writeLine(), the one place that writes, so one lock covers the text, its newline and the
 * flush.
 */
#include "runtime/Transcript.h"

#include <cerrno>
#include <cstring>

namespace runtime {

Transcript::~Transcript() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Transcript::open(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    if (error != nullptr) *error = "cannot write the transcript " + path + ": " + std::strerror(errno);
    return false;
  }
  std::lock_guard lock(mutex_);
  // Reached only once the new file is open, so a failed open() leaves an earlier transcript in
  // use.
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  return true;
}

void Transcript::message(std::string_view gameObject, std::string_view method, std::string_view text) {
  std::string line;
  line.reserve(gameObject.size() + method.size() + text.size() + 3);
  line.append(gameObject).append(" ").append(method).append(" ").append(text);
  writeLine(line);
}

void Transcript::atOnce(std::string_view name, std::string_view answerJson) {
  std::string line = "at-once ";
  line.append(name).append(" ").append(answerJson);
  writeLine(line);
}

void Transcript::writeLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace runtime
