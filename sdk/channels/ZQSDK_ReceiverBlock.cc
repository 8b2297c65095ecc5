#include "sdk/channels/ZQSDK_ReceiverBlock.h"

#include <utility>

#include "platform/base/Mutex.h"

ZQSDK_ReceiverBlock::Block ZQSDK_ReceiverBlock::get() const {
  platform::MutexLock lock(mutex_);
  return block_;
}

void ZQSDK_ReceiverBlock::set(Block block) {
  platform::MutexLock lock(mutex_);
  block_ = std::move(block);
}

bool ZQSDK_ReceiverBlock::call(const platform::Dictionary& message) const {
  Block block = get();
  if (!block) return false;
  block(message);
  return true;
}
