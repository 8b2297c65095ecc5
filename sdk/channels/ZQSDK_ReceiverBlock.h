#pragma once
// The block through which a component hands the game a message nobody asked for (a tapped
// notification, a custom push message, consent complete). The host sets it on the main thread
// while the kits call it from their own threads, so reading and replacing it are guarded.
//
// Contract: call() hands `message` to the block set at that moment and answers whether one was
// set; nothing is queued for a later block. The block runs outside the guard, so it may replace
// itself.
// Thread-safety: every member may be called from any thread.

#include <functional>
#include <mutex>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

class ZQSDK_ReceiverBlock {
 public:
  using Block = std::function<void(const platform::Dictionary& message)>;

  Block get() const;
  void set(Block block);
  bool call(const platform::Dictionary& message) const;

 private:
  mutable platform::Mutex mutex_;
  Block block_ GUARDED_BY(mutex_);
};
