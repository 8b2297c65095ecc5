/*
 * Turns an operation name from the game into a call on the adapter class, looked up at run time.
 * The at-once entry wraps the plain one and uses the user defaults as its return channel: it
 * clears the entry under the name, runs the operation on the same thread and reads the entry back.
 */
#include "host/ZQSDK_Unity_IOSPlugin.h"

#include <exception>
#include <string>

#include "host/ZQSDK_Template_Tool.h"
#include "platform/base/Format.h"
#include "platform/base/Runtime.h"
#include "platform/base/SystemLog.h"

void ZQSDK_Unity_IOSPlugin::achievePlatFormIOSWithMethodName(std::string_view methodName,
                                                             const platform::Value& params) {
  // Logged with the selector, or with the bare name while the selector is not yet built.
  std::string selector(methodName);
  try {
    if (ZQSDK_Template_Tool::isEmpty(platform::Value(methodName))) return;
    selector += ':';
    platform::Runtime& runtime = platform::Runtime::shared();
    // Asked first, so that an unknown name gives the fixed log line and not an exception from the
    // call.
    if (!runtime.respondsTo(kAdapterClass, selector)) {
      platform::systemLog("ZQSDK_IOSPlugin Fail");
      return;
    }
    runtime.call(kAdapterClass, selector, params);
  } catch (const std::exception& exception) {
    platform::systemLog(
        platform::format("调用 achievePlatFormIOSWithMethodName异常-->%@ params-->%@  reason:%@",
                         selector, params, exception.what()));
  }
}

platform::Value ZQSDK_Unity_IOSPlugin::unreadableCall(const platform::Data& bytes, bool atOnce) {
  platform::systemLog("ZQSDK_IOSPlugin: a game call that is not UTF-8 text cannot be read: " +
                      platform::Value(bytes).describe());
  platform::systemLog("ZQSDK_IOSPlugin Fail");
  // The empty text equals what the at-once entry returns when an operation stores nothing.
  return atOnce ? platform::Value("") : platform::Value();
}

platform::Value ZQSDK_Unity_IOSPlugin::callIOSFunCallbackMethod(std::string_view methodName,
                                                                const platform::Value& param) {
  platform::Value params = param;
  if (platform::Dictionary* dictionary = params.dictionary()) {
    // Replaces any value the game itself sent under this key, so the answer lands where the last
    // line reads it.
    dictionary->set(std::string(kUserDefaultKey), std::string(methodName));
  }
  // Must come before the call: the user defaults outlive a run, so an operation that stores
  // nothing would otherwise return an old answer.
  ZQSDK_Template_Tool::setObjectToDefaults(methodName, "");
  achievePlatFormIOSWithMethodName(methodName, params);
  // Read as soon as the operation returns; an answer stored later is not seen by this call.
  return ZQSDK_Template_Tool::objectForKeyByDefaults(methodName);
}
