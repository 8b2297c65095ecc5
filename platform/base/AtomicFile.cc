#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void setError(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
}

bool writeAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> writeTemporaryFile(const std::string& path, std::string_view bytes,
                                              unsigned mode, FileDurability durability,
                                              std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    setError(error, "cannot create a temporary file for " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  auto failWith = [&](const std::string& what) {
    setError(error, what + " " + temporary + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::nullopt;
  };
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return failWith("cannot set the mode of");
  if (!writeAll(fd, bytes)) return failWith("cannot write");
  if (durability == FileDurability::kDurable && ::fsync(fd) != 0) return failWith("cannot sync");
  if (::close(fd) != 0) {
    setError(error, "cannot close " + temporary + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode,
                         FileDurability durability, std::string* error) {
  const std::optional<std::string> temporary =
      writeTemporaryFile(path, bytes, mode, durability, error);
  if (!temporary) return false;
  if (::rename(temporary->c_str(), path.c_str()) != 0) {
    setError(error, "cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(temporary->c_str());
    return false;
  }
  if (durability == FileDurability::kAtomic) return true;
  // The rename itself lives in the folder; syncing it makes the replacement durable.
  const int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return true;
}

}  // namespace platform
