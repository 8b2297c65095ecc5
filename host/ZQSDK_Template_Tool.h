#pragma once
// The bridge's own tool class: safe lookups, emptiness, JSON text both ways, user-defaults
// access, a delayed main-queue task, and the two vibration operations the game side reaches by
// name ("setVibrator:", "setShortVibrator"; see BridgeClasses.h).
//
// Differences from the SDK's ZQSDK_Tool that callers rely on: isEmpty() throws for an object that
// is neither none nor text (the callers' guards catch it), and a JSON write failure logs the
// writer's reason on its own line before the "getJsonStrWithDic-->" line.
// Thread-safety: callable from any thread; the delayed task and the vibration stop run on the
// main queue, the vibration repeat on the main loop.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ZQSDK_Template_Tool {
 public:
  using Task = std::function<void()>;

  ZQSDK_Template_Tool() = delete;

  // The value under `key` when `object` is a dictionary holding it (a null stays null), else absent.
  static platform::Value getValueFromDicWithDic(const platform::Value& object, std::string_view key);
  // Yes for absent, null, and text that is empty once spaces and tabs are trimmed (line breaks
  // are content). Throws std::invalid_argument for any other object.
  static bool isEmpty(const platform::Value& object);
  // The object, or "" when it is absent.
  static platform::Value isEntiyWithKey(const platform::Value& object);
  // A dictionary as single-line pretty JSON; "" for anything else or on a write failure (logged).
  static std::string getJsonStrWithDic(const platform::Value& object);
  // The parsed object or list; an empty dictionary for empty text, text that is not JSON and an
  // object that is no text (logged "getJsonWithStr-->reason").
  static platform::Value getJsonWithStr(const platform::Value& text);
  // Stores a present value under a non-empty key in the standard user defaults.
  static void setObjectToDefaults(std::string_view key, const platform::Value& value);
  // The stored value; absent for an empty key.
  static platform::Value objectForKeyByDefaults(std::string_view key);
  // Runs `task` on the main queue once `seconds` have passed; an empty task does nothing.
  static void addDelayTask(float seconds, Task task);
  // Vibrates (the vibrate alert sound, replayed as each play ends) for the whole seconds of
  // `milliseconds`, truncated: 2500 vibrates 2 s, 999 stops on the next main-queue turn.
  static void setVibrator(int32_t milliseconds);
  // One medium haptic impact.
  static void setShortVibrator();
};
