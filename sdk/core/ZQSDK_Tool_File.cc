/*
 * Wraps file system calls in their error-code forms, so failures show as results.
 */
#include "sdk/core/ZQSDK_Tool_File.h"

#include <filesystem>
#include <system_error>

#include "platform/device/Device.h"

namespace fs = std::filesystem;

bool ZQSDK_Tool_File::isFileExitsAtPath(std::string_view path) {
  std::error_code error;
  // The link itself is examined, so a link whose target is gone still counts as present.
  return fs::exists(fs::symlink_status(fs::path(path), error));
}

std::string ZQSDK_Tool_File::getDocumentsPath() {
  return platform::Device::current().documentsPath();
}

std::string ZQSDK_Tool_File::createFolderWithFolderName(std::string_view name) {
  std::string path = getDocumentsPath() + "/" + std::string(name);
  std::error_code error;
  if (!fs::is_directory(path, error)) fs::create_directories(path, error);
  return path;
}

bool ZQSDK_Tool_File::removeFile(std::string_view path) {
  // remove_all reports no error for a missing path, so without this check the answer would be
  // true.
  if (!isFileExitsAtPath(path)) return false;
  std::error_code error;
  fs::remove_all(fs::path(path), error);
  return !error;
}
