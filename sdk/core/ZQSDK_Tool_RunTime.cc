/*
 * Answers subclass lookups by handing the name to the process-wide registry.
 */
#include "sdk/core/ZQSDK_Tool_RunTime.h"

#include "platform/base/Runtime.h"

std::vector<std::string> ZQSDK_Tool_RunTime::findSubClass(std::string_view className) {
  return platform::Runtime::shared().subclassesOf(className);
}
