#pragma once
// The SDK's local-notification component: at launch it becomes the delegate of the device's
// user-notification centre, asks for authorization, registers for remote notifications and
// reports a launch from a remote notification; then it schedules and removes local
// notifications for the game, shows notifications that arrive in the foreground, and hands every
// tapped notification, local or remote, to the receiver block three seconds after the tap.
//
// Contract:
// - Start-up comes first: until initLocalNotificationWithOption() has run, add and both removals
//   fail with 80402. The started flag is set once and never cleared; a second start-up only logs.
// - Each operation answers through exactly one of its blocks (an empty block is skipped). Add
//   answers its refusals during the call and its outcome later, on the centre's queue: the
//   identifier once the centre has kept the request, 80403 "添加本地推送失败" when the centre
//   reports an error. Removals answer during the call; removing an identifier that is not
//   pending still succeeds. Delivered notifications are left alone.
// - Identifiers are "local_push_<Unix seconds>"; a later add within the same second gets
//   "_2", "_3" ... appended, so that it does not replace the earlier request.
// - A scheduled notification shows the icon badge number, as read when it is added, plus one.
// - A tapped notification reaches the block set when the three seconds are over, as
//   {"content", "subtitle", "title", "type"} ("type" "2" for remote push, "1" for local); with no
//   block set then, it is dropped.
// Thread-safety: every operation may be called from any thread. isNotiPermissions() and add
// block their caller until the centre answers, which it does on its own queue, so the main
// thread may call them. The started flag is atomic; the receiver block and the identifier
// counter are guarded.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "sdk/channels/ZQSDK_ReceiverBlock.h"

class ZQSDK_Notification : public platform::UserNotificationCenterDelegate {
 public:
  using SucBlock = std::function<void(const std::string& message)>;
  using FailBlock = std::function<void(int64_t code, const std::string& message)>;

  static constexpr int64_t kErrorNotStarted = 80402;
  static constexpr int64_t kErrorNotAuthorizedOrNotAdded = 80403;
  static constexpr int64_t kErrorRemoval = 80404;
  static constexpr int64_t kErrorEmptyParameter = 10102;

  // The process's one instance, the centre's delegate once started.
  static ZQSDK_Notification& shareInstance();

  ZQSDK_Notification(const ZQSDK_Notification&) = delete;
  ZQSDK_Notification& operator=(const ZQSDK_Notification&) = delete;

  // `launchOptions` may be empty; a remote-notification payload in it is reported as SDK step
  // 21001.
  void initLocalNotificationWithOption(const platform::Dictionary& launchOptions);

  // Whether notifications are authorized (provisional is not); blocks until the centre answers.
  static bool isNotiPermissions();
  // `timeInterval` in whole seconds, 0 or less for at once; `userInfo` a dictionary or none.
  static void addLocalNotificationWithTitle(const std::string& title, const std::string& subTitle,
                                            const std::string& body, int64_t timeInterval,
                                            const platform::Value& userInfo,
                                            const SucBlock& sucBlock, const FailBlock& failBlock);
  static void removeNotificationWithIdentifierID(const std::string& identifier,
                                                 const SucBlock& sucBlock,
                                                 const FailBlock& failBlock);
  static void removeAllNotification(const SucBlock& sucBlock, const FailBlock& failBlock);

  // Shows a notification that arrives in the foreground with badge, sound and alert.
  void userNotificationCenter_willPresentNotification_withCompletionHandler(
      platform::UserNotificationCenter& center, const platform::UserNotification& notification,
      std::function<void(uint32_t options)> completionHandler) override;
  void userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
      platform::UserNotificationCenter& center, const platform::UserNotificationResponse& response,
      std::function<void()> completionHandler) override;
  void dealNotificationRequest(const platform::UserNotificationRequest& request);

  ZQSDK_ReceiverBlock::Block o_notiInfoBlock() const;
  void setO_notiInfoBlock(ZQSDK_ReceiverBlock::Block block);

  // Clears the started flag, the receiver block and the identifier counter, as in a fresh
  // process.
  static void resetForTesting();

 private:
  ZQSDK_Notification() = default;
  static const std::shared_ptr<ZQSDK_Notification>& instance();
  // The identifier of the next request (see the contract).
  std::string nextIdentifier();

  ZQSDK_ReceiverBlock notiInfoBlock_;
  platform::Mutex identifierMutex_;
  std::string lastSecond_ GUARDED_BY(identifierMutex_);  // like the count
  int64_t addsInLastSecond_ = 0;
};
