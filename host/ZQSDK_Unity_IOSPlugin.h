#pragma once
// The two entries through which the game's scripts call the host by operation name. The game
// reaches them by class name through platform::Runtime (see BridgeClasses.h); each turns the name
// into the selector "<name>:" of the adapter class "ZQSDKAdapter" and calls it with the
// parameter dictionary.
//
// Contract:
// - A name that is empty or blank does nothing. A name the adapter does not answer logs
//   "ZQSDK_IOSPlugin Fail". An exception from the lookup or the operation is caught and logged,
//   never rethrown; what the operation did before it stays done.
// - The at-once entry hands the operation a copy of the parameters with "UserDefault_Key" set to
//   the name, clears the user-defaults entry under the name to "" first, and returns what the
//   operation stored there. Parameters that are no dictionary (none) are passed on as they are.
// - A call whose text the host could not read (no UTF-8) reaches unreadableCall() with its bytes:
//   it is logged and answered as an operation the adapter does not answer.
// Thread-safety: the entries run on the caller's thread and never change threads.

#include <string_view>

#include "platform/base/Value.h"

class ZQSDK_Unity_IOSPlugin {
 public:
  static constexpr std::string_view kAdapterClass = "ZQSDKAdapter";
  static constexpr std::string_view kUserDefaultKey = "UserDefault_Key";

  ZQSDK_Unity_IOSPlugin() = delete;

  // The answer, if any, comes later as a message to the game.
  static void achievePlatFormIOSWithMethodName(std::string_view methodName,
                                              const platform::Value& params);
  // The value stored under `methodName` in the user defaults once the operation ran; absent for
  // an empty name.
  static platform::Value callIOSFunCallbackMethod(std::string_view methodName,
                                                  const platform::Value& param);
  // Logs the call and "ZQSDK_IOSPlugin Fail"; the answer of the at-once entry ("") when
  // `atOnce`, else none.
  static platform::Value unreadableCall(const platform::Data& bytes, bool atOnce);
};
