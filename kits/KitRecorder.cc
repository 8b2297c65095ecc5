#include "kits/KitRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/base/Mutex.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/device/Device.h"
#include "platform/task/Clock.h"

namespace kits {
namespace {

using platform::Value;

// One lock for every kit: whole lines, and one order per file that matches the order in which
// the records were made.
platform::Mutex& appendMutex() {
  static platform::Mutex mutex;
  return mutex;
}

bool isValidKitName(std::string_view kit) {
  if (kit.empty()) return false;
  for (char c : kit) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The value as JSON can hold it; absent stays absent, so that dictionaries drop it.
Value jsonReady(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kArray: {
      platform::Array out;
      for (const Value& item : *value.array()) {
        Value ready = jsonReady(item);
        out.push_back(ready.isAbsent() ? Value::null() : std::move(ready));
      }
      return out;
    }
    case Value::Kind::kDictionary: {
      platform::Dictionary out;
      for (const auto& [key, item] : *value.dictionary()) out.set(key, jsonReady(item));
      return out;
    }
    case Value::Kind::kFloating:
      return std::isfinite(*value.floating()) ? value : Value(value.describe());
    case Value::Kind::kUrl:
      return value.url()->text;
    case Value::Kind::kDate:
    case Value::Kind::kData:
    case Value::Kind::kRecord:
      return value.describe();
    default:
      return value;
  }
}

bool appendLine(const std::string& path, const std::string& line, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  // A line torn by a crash is closed first, so that it does not swallow this record.
  std::string text = line;
  struct stat info {};
  char last = '\n';
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 &&
      last != '\n') {
    text.insert(text.begin(), '\n');
  }
  // One write() for the whole line where the kernel allows it; O_APPEND keeps even a split
  // line at the end of the file.
  const char* next = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      ok = false;
      break;
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
  if (::close(fd) != 0 && ok) {
    *error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

KitRecorder::KitRecorder(std::string kit) : kit_(std::move(kit)) {
  if (!isValidKitName(kit_)) throw std::invalid_argument("invalid kit name: " + kit_);
}

std::string KitRecorder::pathOf(std::string_view kit) {
  if (!isValidKitName(kit)) throw std::invalid_argument("invalid kit name: " + std::string(kit));
  return platform::Device::current().folder() + "/kits/" + std::string(kit) + ".jsonl";
}

void KitRecorder::record(std::string_view call, const platform::Dictionary& arguments) const {
  platform::Dictionary line{{"kit", kit_}, {"call", std::string(call)},
                            {"time", platform::Clock::current().now()}};
  for (const auto& [key, value] : arguments) {
    if (!line.contains(key)) line.set(key, jsonReady(value));
  }
  std::string error;
  std::optional<std::string> text = platform::json::writeCompact(Value(line), &error);
  if (!text) {
    // Text that is not UTF-8: keep the fact of the call rather than lose the line.
    text = platform::json::writeCompact(
        Value(platform::Dictionary{{"kit", kit_}, {"call", std::string(call)},
                                   {"time", line["time"]}, {"unwritable", error}}));
  }
  platform::MutexLock lock(appendMutex());
  std::string file = path();
  if (!appendLine(file, *text + "\n", &error)) {
    platform::systemLog("KitRecorder: cannot append to " + file + ": " + error);
  }
}

std::vector<platform::Dictionary> KitRecorder::read(std::string_view kit) {
  std::vector<platform::Dictionary> records;
  platform::MutexLock lock(appendMutex());
  std::ifstream in(pathOf(kit));
  std::string line;
  while (std::getline(in, line)) {
    Value parsed = platform::json::parse(line);
    if (parsed.isDictionary()) records.push_back(std::move(*parsed.dictionary()));
  }
  return records;
}

std::vector<platform::Dictionary> KitRecorder::read(std::string_view kit, std::string_view call) {
  std::vector<platform::Dictionary> records = read(kit);
  std::erase_if(records, [&](const platform::Dictionary& r) { return r["call"].textOr() != call; });
  return records;
}

}  // namespace kits
