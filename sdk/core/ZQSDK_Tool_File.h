#pragma once
// The documents folder of the current device and small file operations on it.
// Thread-safety: stateless; callable from any thread (the file system is the shared state).

#include <string>
#include <string_view>

class ZQSDK_Tool_File {
 public:
  ZQSDK_Tool_File() = delete;

  // Yes when a file, folder or link is at the path.
  static bool isFileExitsAtPath(std::string_view path);
  static std::string getDocumentsPath();
  // "<documents>/<name>", made with its intermediate folders when no folder is there yet. The
  // path is returned whether or not that worked (a file in the way stays).
  static std::string createFolderWithFolderName(std::string_view name);
  // Yes when something was at the path and it (a folder with all its contents) is now removed.
  static bool removeFile(std::string_view path);
};
