#include "sdk/channels/ZQSDK_Component_ProcessorBase.h"

void ZQSDK_Component_ProcessorBase::initThirdSDK(const SucBlock& sucBlock, const FailBlock& /*failBlock*/) {
  if (sucBlock) sucBlock("你调用的是基类初始化方法");
}
