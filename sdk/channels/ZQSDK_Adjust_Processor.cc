#include "sdk/channels/ZQSDK_Adjust_Processor.h"

void ZQSDK_Adjust_Processor::initThirdSDK(const SucBlock&, const FailBlock&) {}

void ZQSDK_Adjust_Processor::eventReport_purchaseEvent(const std::string&,
                                                       const platform::Dictionary&, const SucBlock&,
                                                       const FailBlock&) {}

void ZQSDK_Adjust_Processor::eventReport_customEvent(const platform::Value&, const platform::Value&,
                                                     const SucBlock&, const FailBlock&) {}

std::string ZQSDK_Adjust_Processor::getAdid() { return ""; }
