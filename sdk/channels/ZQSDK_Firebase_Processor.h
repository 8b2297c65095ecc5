#pragma once
// The Firebase channel: starts the app-services client once per process, when the app bundle
// carries the service property list "GoogleService-Info", and then hands it custom events.
//
// Contract:
// - Every operation answers through exactly one of its blocks, during the call; an empty block
//   is skipped.
// - initFirebaseSDK() configures the client only on its first success; later starts answer
//   "已初始化完成". Without the property list it answers 700001 and changes nothing.
// - eventReport_customEvent() answers 700002 before a start, 700004 when the parameters are no
//   dictionary or the client refuses the event.
// - The started flag lives for the process and is never cleared.
// Thread-safety: callable from any thread; the started flag is set once, atomically with the
// client's configuration.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Value.h"

class ZQSDK_Firebase_Processor {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorNoServicePropertyList = 700001;
  static constexpr int64_t kErrorNotStarted = 700002;
  static constexpr int64_t kErrorEventRefused = 700004;

  ZQSDK_Firebase_Processor() = delete;

  static void initFirebaseSDK(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void eventReport_customEvent(const platform::Value& event, const platform::Value& info_dic,
                                      const SucBlock& sucBlock, const FailBlock& failBlock);

  static bool firebaseInitStatus();

  // Clears the started flag, as in a fresh process.
  static void resetForTesting();
};
