#pragma once
// The Adjust channel. The service is not part of this app: every operation returns at once
// without any effect and calls none of its blocks, so callers must never wait for an answer.
// Thread-safety: stateless; callable from any thread.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Value.h"

class ZQSDK_Adjust_Processor {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  ZQSDK_Adjust_Processor() = delete;

  static void initThirdSDK(const SucBlock& sucBlock, const FailBlock& failBlock);
  static void eventReport_purchaseEvent(const std::string& eventKey,
                                        const platform::Dictionary& eventInfo,
                                        const SucBlock& sucBlock, const FailBlock& failBlock);
  static void eventReport_customEvent(const platform::Value& event, const platform::Value& info,
                                      const SucBlock& sucBlock, const FailBlock& failBlock);
  // The service's device id: "" as there is no service.
  static std::string getAdid();
};
