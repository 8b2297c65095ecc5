#include "sdk/core/ZQLogFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The value of the decimal digits `name` begins with, 0 when none; saturates at the 64-bit
// maximum.
int64_t leadingNumber(const std::string& name) {
  int64_t value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
      return std::numeric_limits<int64_t>::max();
    }
    value = value * 10 + digit;
  }
  return value;
}

void prune(const fs::path& folder) {
  std::error_code ec;
  std::vector<std::pair<int64_t, fs::path>> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    entries.emplace_back(leadingNumber(it->path().filename().string()), it->path());
  }
  if (ec || entries.size() < ZQLogFiles::kPruningThreshold) return;
  // Newest first; equal numbers in name order so that the cut does not depend on the listing.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  for (size_t i = entries.size(); i-- > ZQLogFiles::kKeptAfterPruning;) {
    fs::remove_all(entries[i].second, ec);
  }
}

std::string minuteName(double unixSeconds) {
  const auto seconds = static_cast<std::time_t>(std::floor(unixSeconds));
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
  return text;
}

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string ZQLogFiles::prepare(const std::string& folder, double unixSeconds) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  prune(folder);
  const std::string path = folder + "/" + minuteName(unixSeconds) + ".txt";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
  return path;
}

void ZQLogFiles::redirectStandardStreams(const std::string& path) {
  if (!isAscii(path)) return;
  // Read and append, as stdio's "a+"; opened once and put in place of both descriptors, so that
  // a failure to open leaves both streams working.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(fd, STDOUT_FILENO);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}
