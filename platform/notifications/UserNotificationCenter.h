#pragma once
// The device's user-notification centre: notification authorization and its status, local
// requests that wait for their trigger, delivery when a trigger falls due, and the delegate
// callbacks for a notification shown while the app runs and for the user's tap.
//
// Contract:
// - Pending requests and delivered notifications live in the device folder
//   (UserNotificationCenterStore), so a second centre object on the same device, or the next
//   run, sees them. Each centre object schedules the requests pending when it was made; a
//   request is delivered once, by whichever centre object finds it due first.
// - A time-interval trigger falls due that many seconds of Clock::current() after its add(); a
//   request without trigger is delivered at once. Delivery needs authorization (authorized or
//   provisional): without it the due request is dropped, unseen.
// - Status and prompt answers come from the device's settings:
//     "notificationAuthorization"        "notDetermined" (default) | "denied" | "authorized" |
//                                        "provisional"
//     "notificationAuthorizationAnswer"  how the user answers the prompt: "grant" (default) |
//                                        "deny" | "error" (the request fails, nothing is kept)
//     "notificationCenterSetting"        "enabled" | "disabled" | "notSupported"; by default
//                                        enabled exactly when authorized or provisional
//     "notificationAddError"             {"code", "message"}: every add() fails so, keeping
//                                        nothing
//   While the setting says "notDetermined", a prompt answered "grant" or "deny" is kept in the
//   device folder and is the status from then on; any other setting wins over a kept answer.
// - Every completion and every delegate callback runs on the centre's own serial queue; none
//   runs inside the call that caused it. The delegate is held weakly and read when a callback
//   is due.
// Thread-safety: every member may be called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/device/Device.h"
#include "platform/notifications/UserNotificationCenterStore.h"
#include "platform/notifications/UserNotificationRequest.h"
#include "platform/notifications/UserNotificationSettings.h"
#include "platform/task/Queues.h"

namespace platform {

class UserNotificationCenter;

// Both callbacks are optional: by default a notification is not shown while the app runs and a
// tap is only completed.
class UserNotificationCenterDelegate {
 public:
  virtual ~UserNotificationCenterDelegate() = default;

  // A notification fell due while the app runs; `completionHandler` takes how to show it
  // (UserNotificationPresentationOption bits, 0 for not at all), from any thread.
  virtual void userNotificationCenter_willPresentNotification_withCompletionHandler(
      UserNotificationCenter& center, const UserNotification& notification,
      std::function<void(uint32_t options)> completionHandler);
  // The user tapped a delivered notification.
  virtual void userNotificationCenter_didReceiveNotificationResponse_withCompletionHandler(
      UserNotificationCenter& center, const UserNotificationResponse& response,
      std::function<void()> completionHandler);
};

class UserNotificationCenter {
 public:
  // Codes of the errors handed to completions.
  static constexpr int64_t kErrorNotificationsNotAllowed = 1;  // the prompt failed
  static constexpr int64_t kErrorInvalidRequest = 2;  // no identifier, or a push trigger
  static constexpr int64_t kErrorNotStored = 3;       // the device folder could not be written
  // A scripted "notificationAddError" carries its own code.

  using AuthorizationCompletion =
      std::function<void(bool granted, std::optional<UserNotificationError> error)>;
  using SettingsCompletion = std::function<void(const UserNotificationSettings& settings)>;
  using AddCompletion = std::function<void(std::optional<UserNotificationError> error)>;
  using PendingCompletion = std::function<void(std::vector<UserNotificationRequest> requests)>;
  using DeliveredCompletion = std::function<void(std::vector<UserNotification> notifications)>;

  // The centre of Device::current() at the time of the call; one object per device folder, kept
  // for the process.
  static UserNotificationCenter& current();

  explicit UserNotificationCenter(Device& device);
  ~UserNotificationCenter();
  UserNotificationCenter(const UserNotificationCenter&) = delete;
  UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

  void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
  std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

  // `options`: UserNotificationAuthorizationOption bits. An undetermined status prompts the
  // user (see the device settings above); otherwise `granted` tells whether notifications are
  // allowed.
  void requestAuthorization(uint32_t options, AuthorizationCompletion completion);
  void getNotificationSettings(SettingsCompletion completion);

  // Schedules `request`, replacing a pending one of the same identifier. `completion` may be
  // empty. A push trigger is refused: only remote push delivers those.
  void add(UserNotificationRequest request, AddCompletion completion);
  void getPendingNotificationRequests(PendingCompletion completion);
  // Removals take effect before they return. Delivered notifications stay.
  void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
  void removeAllPendingNotificationRequests();
  void getDeliveredNotifications(DeliveredCompletion completion);

  // What the device's user does (tests, the runtime stand-in's device events).
  // The user taps the delivered notification `identifier`: it leaves the delivered list and the
  // delegate gets the response. False when no such notification is delivered.
  bool simulateTap(const std::string& identifier);
  // A remote notification arrives (trigger: push) and is shown like a due local one. False when
  // notifications are not allowed, so it is dropped.
  bool simulateRemoteNotification(std::string identifier, UserNotificationContent content);

  // Scripting surface for tests.
  // How the delegate said to show the delivered notification `identifier`; nullopt until it
  // answered, or when no such notification is delivered.
  std::optional<uint32_t> presentationOptionsForTesting(const std::string& identifier) const;
  // The option bits of every requestAuthorization() made on this object, oldest first.
  std::vector<uint32_t> authorizationRequestsForTesting() const;

 private:
  UserNotificationAuthorizationStatus status() const;
  bool notificationsAllowed() const;
  void scheduleDelivery(const std::string& identifier, double delaySeconds);
  // Runs on queue_.
  void deliverIfDue(const std::string& identifier);
  void present(const UserNotification& notification);

  Device& device_;
  UserNotificationCenterStore store_;
  mutable Mutex mutex_;
  std::weak_ptr<UserNotificationCenterDelegate> delegate_ GUARDED_BY(mutex_);
  std::vector<uint32_t> authorizationRequests_ GUARDED_BY(mutex_);
  // Last: destroyed first, so that no task of it runs on a half-destroyed centre.
  SerialQueue queue_;
};

}  // namespace platform
