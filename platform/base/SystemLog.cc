#include "platform/base/SystemLog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

// Active captures, guarded by logMutex().
std::vector<ScopedSystemLogCapture*>& captures() {
  static std::vector<ScopedSystemLogCapture*> list;
  return list;
}

}  // namespace

void systemLog(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::lock_guard lock(logMutex());
  if (!captures().empty()) {
    for (ScopedSystemLogCapture* capture : captures()) capture->lines_.emplace_back(line);
    return;
  }
  // One write per line, so that lines stay whole even next to other writers of the stream.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

ScopedSystemLogCapture::ScopedSystemLogCapture() {
  std::lock_guard lock(logMutex());
  captures().push_back(this);
}

ScopedSystemLogCapture::~ScopedSystemLogCapture() {
  std::lock_guard lock(logMutex());
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<std::string> ScopedSystemLogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

}  // namespace platform
