#pragma once
// Class lookups in the process's class registry (platform::Runtime).
// Thread-safety: stateless; callable from any thread.

#include <string>
#include <string_view>
#include <vector>

class ZQSDK_Tool_RunTime {
 public:
  ZQSDK_Tool_RunTime() = delete;

  // The registered classes whose direct superclass is `className` (not deeper descendants).
  static std::vector<std::string> findSubClass(std::string_view className);
};
