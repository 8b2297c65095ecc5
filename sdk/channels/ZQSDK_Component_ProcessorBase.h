#pragma once
// The base of the SDK's outside-service processors (Facebook, consent, push). Its start-up is a
// placeholder that derived processors replace with their own start-up operations.
// Thread-safety: stateless.

#include <cstdint>
#include <functional>
#include <string>

class ZQSDK_Component_ProcessorBase {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  // Calls `sucBlock` (when set) with "你调用的是基类初始化方法"; never `failBlock`.
  static void initThirdSDK(const SucBlock& sucBlock, const FailBlock& failBlock);

 protected:
  ZQSDK_Component_ProcessorBase() = default;
  ~ZQSDK_Component_ProcessorBase() = default;
};
