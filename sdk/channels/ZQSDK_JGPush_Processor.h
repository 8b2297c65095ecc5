#pragma once
// Sets up the remote-push service from the configuration, forwards its custom messages to the
// receiver block, and turns a tag list into the set of tags the service accepts.
//
// Contract:
// - initJGPushSDKWithOption() answers only failures, through the failure block during the call:
//   80401 when "jgpush_app_token" is missing or blank, 80402 "jgpush-初始化异常 reason:..." when
//   the service throws. The success block is never called. The service runs in production mode
//   unless SDK logging is on at set-up time, which also switches its debug mode on.
// - A set-up that passes observes the service's custom messages, once however often it runs;
//   each message's user info reaches the receiver block set at that moment (none set: it is only
//   logged).
// Thread-safety: set-up belongs to the main thread; custom messages arrive on the service's
// thread, where the receiver block runs. The receiver block and the observation are guarded.

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "sdk/channels/ZQSDK_Component_ProcessorBase.h"
#include "sdk/channels/ZQSDK_ReceiverBlock.h"

class ZQSDK_JGPush_Processor : public ZQSDK_Component_ProcessorBase {
 public:
  static constexpr int64_t kErrorNoAppKey = 80401;
  static constexpr int64_t kErrorSetupException = 80402;

  static ZQSDK_JGPush_Processor& ShareInstance();

  ZQSDK_JGPush_Processor(const ZQSDK_JGPush_Processor&) = delete;
  ZQSDK_JGPush_Processor& operator=(const ZQSDK_JGPush_Processor&) = delete;

  // `launchOptions`: the did-finish-launching user info (may be empty).
  void initJGPushSDKWithOption(const platform::Dictionary& launchOptions,
                               const SucBlock& suCallBlock, const FailBlock& failBlock);
  void networkDidReceiveMessage(const platform::Notification& notification);
  // The valid tags among the list's texts, each once; other entries are skipped.
  static std::set<std::string> setTags(const platform::Array& tags);

  ZQSDK_ReceiverBlock::Block o_jgPushNotiInfoBlock() const;
  void setO_jgPushNotiInfoBlock(ZQSDK_ReceiverBlock::Block block);

  // Stops the observation and clears the receiver block, as in a fresh process.
  static void resetForTesting();

 private:
  friend class platform::NoDestructor<ZQSDK_JGPush_Processor>;  // the singleton is never destroyed
  ZQSDK_JGPush_Processor() = default;
  ~ZQSDK_JGPush_Processor() = default;
  void observeCustomMessages();

  ZQSDK_ReceiverBlock jgPushNotiInfoBlock_;
  platform::Mutex observerMutex_;
  uint64_t customMessageObserver_ GUARDED_BY(observerMutex_) = 0;  // 0: not observing
};
