#pragma once
// The privacy-consent gate in front of the attribution tracker and Firebase. At every
// activation: on the channel "vn" it completes at once; elsewhere it gathers consent once per
// process, three seconds after the first activation, and completes when that ends, with or
// without an error. Completing starts the attribution tracker with the configured keys and
// Firebase, and hands {"isPrivacy": "1" or "0"} (the privacy-options form is required) to the
// receiver block.
//
// Contract:
// - The first ShareInstance() makes the class observe did-become-active for the process.
// - The channel comparison is exact: "vn" only, not "VN" nor " vn "; a blank channel is none.
// - is_reqUMP is set when gathering has been scheduled and never cleared; later activations
//   outside "vn" only log "UMP已经加载过了".
// - A gathering error still completes; it is sent as SDK step 22001 and written to the system
//   log with the requirement flag. An exception in the gate hands an empty dictionary to the
//   receiver block.
// - showUMPWithSuc() answers later, where the kit calls back: "UMP展示成功", or 80502 with
//   "UMP展示成果失败，<the form's error>". Empty blocks are skipped.
// Thread-safety: the gate runs on the main thread, gathering on the main queue; completion and
// the form's answers run on the consent kit's thread. The receiver block is guarded and
// is_reqUMP atomic, so both may be read and set from any thread.

#include <atomic>
#include <cstdint>

#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "sdk/channels/ZQSDK_Component_ProcessorBase.h"
#include "sdk/channels/ZQSDK_ReceiverBlock.h"

class ZQSDK_UMP_Processor : public ZQSDK_Component_ProcessorBase {
 public:
  static constexpr int64_t kErrorPrivacyOptionsForm = 80502;

  static ZQSDK_UMP_Processor& ShareInstance();

  ZQSDK_UMP_Processor(const ZQSDK_UMP_Processor&) = delete;
  ZQSDK_UMP_Processor& operator=(const ZQSDK_UMP_Processor&) = delete;

  // The activation gate (the did-become-active notification).
  static void startUMP(const platform::Notification& notification);
  static void consentGatheringComplete();
  // Shows the privacy-options form over the top presented view controller (main thread).
  static void showUMPWithSuc(const SucBlock& sucBlock, const FailBlock& failBlock);
  // The privacy-options form is required.
  static bool isPrivacy();

  ZQSDK_ReceiverBlock::Block o_UMPCompleteMsgBlock() const;
  void setO_UMPCompleteMsgBlock(ZQSDK_ReceiverBlock::Block block);
  bool is_reqUMP() const;
  void setIs_reqUMP(bool is_reqUMP);

  // Clears is_reqUMP and the receiver block, as in a fresh process; the observation stays.
  static void resetForTesting();

 private:
  friend class platform::NoDestructor<ZQSDK_UMP_Processor>;  // the singleton is never destroyed
  ZQSDK_UMP_Processor();
  ~ZQSDK_UMP_Processor() = default;
  static void umpGatherConsentTask();

  ZQSDK_ReceiverBlock completeMsgBlock_;
  std::atomic<bool> isReqUMP_{false};
};
