/*
 * Sends each line to standard error or, while captures are registered, to every capture in the
 * list. One mutex covers the output, the list and the captured lines, so a capture cannot leave
 * the list while a line is being added to it.
 */
#include "platform/base/SystemLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Mutex.h"

namespace platform {

// A function-local static is built on first use, so code logging from another static object's
// constructor finds the mutex ready.
Mutex& ScopedSystemLogCapture::logMutex() {
  static Mutex mutex;
  return mutex;
}

std::vector<ScopedSystemLogCapture*>& ScopedSystemLogCapture::captures() {
  static std::vector<ScopedSystemLogCapture*> list;
  return list;
}

void systemLog(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  using Capture = ScopedSystemLogCapture;
  MutexLock lock(Capture::logMutex());
  if (!Capture::captures().empty()) {
    for (Capture* capture : Capture::captures()) capture->lines_.emplace_back(line);
    return;
  }
  // One write per line, so that lines stay whole even next to other writers of the stream.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

ScopedSystemLogCapture::ScopedSystemLogCapture() {
  MutexLock lock(logMutex());
  captures().push_back(this);
}

ScopedSystemLogCapture::~ScopedSystemLogCapture() {
  MutexLock lock(logMutex());
  auto& list = captures();
  // Removal goes by address, not from the end, so nested captures may end in any order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<std::string> ScopedSystemLogCapture::lines() const {
  MutexLock lock(logMutex());
  return lines_;
}

}  // namespace platform
