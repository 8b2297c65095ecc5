#pragma once
// The SDK's one entry for the host, and the route of the messages that no game call asked for
// (purchase outcomes and progress, support ready) to the host's delegate.
//
// Contract:
// - singleton() creates the facade once per process (thread-safe) and never releases it.
// - The delegate is held weakly: the facade never keeps the host's adapter alive. While there is
//   none, routed messages are dropped after their logs and step reports.
// - sendMsg() routes by type: 3105 (purchase progress) reports step 10204 when "step" is 0, tells
//   the delegate, then logs; 3101-3104, 3106, 3107 (purchase outcome) log, report step 10205 with
//   the whole message, then tell the delegate; any other type tells the delegate, then logs.
// Thread-safety: singleton() is callable from any thread. The delegate is guarded, so it may be
// set on one thread while messages are routed on another; sendMsg() runs and calls the delegate
// on the caller's thread.

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/Value.h"

// Implemented by the host's bridge adapter.
class ZQPublicSDKDelegate {
 public:
  virtual ~ZQPublicSDKDelegate() = default;
  virtual void receivedMessage(const platform::Dictionary& message, int64_t type) = 0;
};

class ZQPublicSDK {
 public:
  static ZQPublicSDK& singleton();

  std::shared_ptr<ZQPublicSDKDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<ZQPublicSDKDelegate>& delegate);

  void sendMsg(const platform::Dictionary& m, int64_t type);

 private:
  ZQPublicSDK();

  mutable std::mutex delegate_mutex_;
  std::weak_ptr<ZQPublicSDKDelegate> delegate_;
};
