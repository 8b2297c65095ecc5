#pragma once
// The two result dictionaries the SDK builds itself (rather than passing a server's answer on):
// the success shape {"result": dictionary} and the failure shape {"code": text, "msg": text}.
// The bridge turns "result" into the game message's "result" and "code"/"msg" into its service
// fields, which is why the code is always text here.
// Thread-safety: stateless; callable from any thread.

#include <cstdint>

#include "platform/base/Value.h"

class ZQSDK_Tool_POI {
 public:
  ZQSDK_Tool_POI() = delete;

  // None (or anything that is no dictionary) gives {}; a dictionary that already has "result"
  // is returned unchanged; any other dictionary d gives {"result": d}.
  static platform::Dictionary IOSToUnitySuc(const platform::Value& dic);
  // {"code": code as decimal text, "msg": the message, "" when it is none or no text}.
  static platform::Dictionary IOSToUnityError(int32_t code, const platform::Value& errorMsg);
};
